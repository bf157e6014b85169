/*
 * Creates and looks up fonts for CFont. CreateFont packs its arguments into a zeroed LOGFONT and
 * goes through CreateFontIndirect, which passes the handle from the global call to TakeNew.
 * FromHandle asks the GDI object table for the handle as a font.
 */
#include "platform/gdi/Font.h"

#include "platform/base/FixedText.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjectTable.h"

#include <cstring>

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
    // The leading :: reaches the global CreateFontIndirect; unqualified, the name would find this
    // member.
    return TakeNew(::CreateFontIndirect(font));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    CopyTextToField(lf.lfFaceName, face);
    return CreateFontIndirect(&lf);
}

CFont* CFont::FromHandle(HFONT font) {
    return CGdiObjectTable::Wrapper<CFont>(font, OBJ_FONT);
}

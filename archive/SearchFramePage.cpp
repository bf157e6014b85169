/*
 * Base of the pages shown inside the remote and local search frames, built for both frame types:
 * each page is a child dialog of its frame, moved to a fixed rectangle and painted with one
 * background bitmap. Create must be given the frame, since that pointer lets the page empty its
 * slot on destruction and close the frame's pickers. The page object deletes itself when its
 * window goes, so the frame keeps only the window pointer.
 */
#include "archive/SearchFramePage.h"

#include "archive/LocalSearchDlg.h"
#include "archive/RemoteSearchDlg.h"
#include "controls/KeyPolicy.h"

template <class FrameDlg>
CSearchFramePage<FrameDlg>::CSearchFramePage(UINT idd, int slot, UINT background, int x, int y, int cx, int cy)
    : CDialog(idd, nullptr), m_nSlot(slot), m_nBackground(background), m_x(x), m_y(y), m_cx(cx), m_cy(cy) {}

template <class FrameDlg>
BOOL CSearchFramePage<FrameDlg>::Create(FrameDlg* frame) {
    m_pFrame = frame;
    return CDialog::Create(m_nIDTemplate, frame);
}

// Picker results are ignored unless a page overrides these.
template <class FrameDlg>
void CSearchFramePage<FrameDlg>::OnItemPicked(UINT, UINT) {}

template <class FrameDlg>
void CSearchFramePage<FrameDlg>::OnTimePicked(UINT, int, int, int) {}

template <class FrameDlg>
BOOL CSearchFramePage<FrameDlg>::PreTranslateMessage(MSG* pMsg) {
    return PreTranslateKeys(*this, KeyPolicies::kSkinnedWindow, pMsg);
}

template <class FrameDlg>
BOOL CSearchFramePage<FrameDlg>::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bmBackground.LoadBitmap(m_nBackground);
    // The rectangle given at construction replaces the template's own position and size.
    MoveWindow(m_x, m_y, m_cx, m_cy);
    return TRUE;
}

template <class FrameDlg>
void CSearchFramePage<FrameDlg>::SetBackground(UINT id) {
    m_nBackground = id;
    // The old bitmap is freed before the new one loads, then the whole page repaints with it.
    m_bmBackground.DeleteObject();
    m_bmBackground.LoadBitmap(id);
    Invalidate(TRUE);
}

template <class FrameDlg>
void CSearchFramePage<FrameDlg>::OnDestroy() {
    // The slot empties with the window, so the frame never holds a page that is going.
    if (m_pFrame != nullptr) {
        m_pFrame->OnPageDestroyed(m_nSlot, this);
    }
    CDialog::OnDestroy();
}

template <class FrameDlg>
void CSearchFramePage<FrameDlg>::PostNcDestroy() {
    // The page belongs to its window: it was handed over when the window was made.
    delete this;
}

template <class FrameDlg>
void CSearchFramePage<FrameDlg>::OnClose() {
    DestroyWindow();
}

template <class FrameDlg>
void CSearchFramePage<FrameDlg>::OnLButtonDown(UINT nFlags, CPoint point) {
    // A click on the page's own surface closes any open picker before the default handling.
    ClosePickers();
    CDialog::OnLButtonDown(nFlags, point);
}

template <class FrameDlg>
BOOL CSearchFramePage<FrameDlg>::OnEraseBkgnd(CDC* pDC) {
    DrawBitmap(pDC, m_bmBackground, 0, 0, m_cx, m_cy, TRUE, 0);
    return TRUE;
}

template <class FrameDlg>
void CSearchFramePage<FrameDlg>::ClosePickers() {
    if (m_pFrame != nullptr) {
        m_pFrame->ClosePickers();
    }
}

template class CSearchFramePage<CRemoteSearchDlg>;
template class CSearchFramePage<CLocalSearchDlg>;

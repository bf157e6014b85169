/*
 * Runs an edit control on a single-line Qt editor placed inside the window's host. DefProc answers
 * the edit messages and keeps its own text limit for typing and pasting. It reports changes, focus
 * and a full editor to the parent as WM_COMMAND notifications. StyleChanged maps the window styles
 * onto the editor. Before each paint, ApplyColours asks the parent for colours, as a native edit
 * control does.
 */
#include "platform/window/EditProc.h"

#include "platform/base/FixedText.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiQt.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <cstring>

namespace {

// The limit is kept by this class, counted in UTF-16 units; the editor's own maximum is only the
// highest limit EM_LIMITTEXT can set.
constexpr int kDefaultLimit = 30000;
constexpr int kMaxLimit = 32767;

// Keys the line editor handles itself in WM_KEYDOWN's default: moving, selecting, deleting forward,
// the clipboard and undo. Characters (and Backspace) come as WM_CHAR instead.
bool IsEditingKey(UINT vk, Qt::KeyboardModifiers modifiers) {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
    case VK_INSERT:
        return true;
    default:
        break;
    }
    // With Ctrl held, the select-all, clipboard, undo and redo letters also go to the editor.
    if ((modifiers & Qt::ControlModifier) != 0) {
        return vk == 'A' || vk == 'C' || vk == 'X' || vk == 'V' || vk == 'Z' || vk == 'Y';
    }
    return false;
}

// Used only when no real key event is at hand. Ctrl combinations have no entry here, so they are
// not replayed.
int QtKeyOf(UINT vk) {
    switch (vk) {
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_UP:
        return Qt::Key_Up;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_END:
        return Qt::Key_End;
    case VK_DELETE:
        return Qt::Key_Delete;
    case VK_INSERT:
        return Qt::Key_Insert;
    default:
        return 0;
    }
}

} // namespace

CEditProc::~CEditProc() {
    // The textChanged handler holds this object, so the connection is cut before the object goes.
    QObject::disconnect(m_changed);
}

void CEditProc::Attach(CWndHost& host) {
    auto* edit = new QLineEdit(&host);
    m_edit = edit;
    m_limit = kDefaultLimit;
    // The editor itself may hold up to the highest limit; Paste and WM_CHAR enforce the smaller
    // default.
    edit->setMaxLength(kMaxLimit);
    // Pasting goes through the window's own keys, which keep to the limit; no other way in.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    edit->setDragEnabled(false);
    // Starts with the text the host already held. The handler is connected afterwards, so this
    // sends no EN_CHANGE.
    edit->setText(QString::fromUtf8(host.Text().GetString()));
    host.AdoptInner(edit);
    host.setFocusPolicy(Qt::StrongFocus);
    CWndHost* hostPtr = &host;
    m_changed = QObject::connect(edit, &QLineEdit::textChanged, [this, hostPtr] {
        // Text set through WM_SETTEXT sends its own single EN_CHANGE instead.
        if (!m_settingText) {
            NotifyParent(*hostPtr, EN_CHANGE);
        }
    });
}

void CEditProc::StyleChanged(CWndHost& host) {
    if (!m_edit) {
        return;
    }
    const DWORD style = host.Style();
    m_edit->setEchoMode((style & ES_PASSWORD) != 0 ? QLineEdit::Password : QLineEdit::Normal);
    m_edit->setReadOnly((style & ES_READONLY) != 0);
    // A frame shows with WS_BORDER or WS_EX_CLIENTEDGE; ES_CENTER wins over ES_RIGHT.
    m_edit->setFrame((style & WS_BORDER) != 0 || (host.ExStyle() & WS_EX_CLIENTEDGE) != 0);
    Qt::Alignment align = Qt::AlignLeft;
    if ((style & ES_CENTER) != 0) {
        align = Qt::AlignHCenter;
    } else if ((style & ES_RIGHT) != 0) {
        align = Qt::AlignRight;
    }
    m_edit->setAlignment(align | Qt::AlignVCenter);
}

void CEditProc::NotifyParent(CWndHost& host, WORD code) {
    // Sends WM_COMMAND to the parent with the control id in the low word, the code in the high
    // word and the window as lParam. Nothing is sent while the host has no handle.
    const HWND hwnd = host.Handle();
    if (hwnd == nullptr) {
        return;
    }
    ::SendMessage(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(WORD(host.ControlId()), code),
                  reinterpret_cast<LPARAM>(hwnd));
}

void CEditProc::ApplyColours(CWndHost& host) {
    const HWND hwnd = host.Handle();
    const HWND parent = ::GetParent(hwnd);
    if (hwnd == nullptr || parent == nullptr || !m_edit) {
        return;
    }
    // The parent gets a memory DC preset to the system window text colour, may change that colour,
    // and returns a brush. Read-only or disabled editors ask with WM_CTLCOLORSTATIC, others with
    // WM_CTLCOLOREDIT.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const bool passive = m_edit->isReadOnly() || !m_edit->isEnabled();
    auto brush = reinterpret_cast<HBRUSH>(::SendMessage(parent, passive ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                        reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                        reinterpret_cast<LPARAM>(hwnd)));
    QPalette palette = m_edit->palette();
    const QColor text = ColorFromRef(dc.GetTextColor());
    COLORREF fill = 0;
    bool isNull = false;
    QColor base = palette.color(QPalette::Base);
    // Only a brush with a solid colour replaces the background; a null answer or a null brush
    // keeps the editor's own.
    if (brush != nullptr && GdiBrushColor(brush, &fill, &isNull) && !isNull) {
        base = ColorFromRef(fill);
    }
    // Palette and font are set only when they differ, since this runs before every paint.
    if (palette.color(QPalette::Text) != text || palette.color(QPalette::Base) != base) {
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Base, base);
        m_edit->setPalette(palette);
    }
    if (host.FontHandle() != nullptr) {
        const QFont font = GdiFont(host.FontHandle());
        if (m_edit->font() != font) {
            m_edit->setFont(font);
        }
    }
}

void CEditProc::Paste(CWndHost& host) {
    QLineEdit* edit = m_edit.data();
    if (edit == nullptr || edit->isReadOnly()) {
        return;
    }
    QString text = QGuiApplication::clipboard()->text();
    // One line only, and only as much as the limit leaves room for.
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (lineEnd >= 0) {
        text.truncate(lineEnd);
    }
    const qsizetype kept = edit->text().size() - edit->selectedText().size();
    const qsizetype room = std::max<qsizetype>(0, m_limit - kept);
    if (text.size() > room) {
        text.truncate(room);
        NotifyParent(host, EN_MAXTEXT);
    }
    // An empty paste over a selection still deletes the selection.
    if (!text.isEmpty() || edit->hasSelectedText()) {
        edit->insert(text);
    }
}

bool CEditProc::InnerEvent(CWndHost& host, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // Returning false lets the editor paint as usual once the colours are set.
        ApplyColours(host);
    }
    return false;
}

LRESULT CEditProc::DefProc(CWndHost& host, CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    (void)wnd;
    handled = true;
    QLineEdit* edit = m_edit.data();
    if (edit == nullptr) {
        handled = false;
        return 0;
    }
    switch (message) {
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // The host keeps the text too. m_settingText keeps the editor's change signal quiet, so
        // exactly one EN_CHANGE goes out.
        host.SetText(text == nullptr ? "" : text);
        m_settingText = true;
        edit->setText(QString::fromUtf8(text == nullptr ? "" : text));
        m_settingText = false;
        // Setting the text is a change to the parent, even when the text stays the same.
        NotifyParent(host, EN_CHANGE);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        const int size = int(wParam);
        // A null buffer, or a size of zero or less, copies nothing and returns 0.
        if (buffer == nullptr || size <= 0) {
            return 0;
        }
        const QByteArray utf8 = edit->text().toUtf8();
        return int(CopyTextToField(buffer, std::size_t(size),
                                   std::string_view(utf8.constData(), std::size_t(utf8.size())), FieldRest::kKeep));
    }
    case WM_GETTEXTLENGTH:
        // The length is in UTF-8 bytes, the unit WM_GETTEXT copies in.
        return edit->text().toUtf8().size();
    case WM_SETFONT:
        host.SetFontHandle(reinterpret_cast<HFONT>(wParam));
        // A null font is stored on the host but leaves the editor's current font in place.
        if (wParam != 0) {
            edit->setFont(GdiFont(reinterpret_cast<HFONT>(wParam)));
        }
        return 0;
    case EM_LIMITTEXT:
        // Zero means the highest limit, and larger values are cut to it: 50000 gives 32767. Text
        // already longer than a new limit is kept.
        m_limit = wParam == 0 ? kMaxLimit : int(std::min<WPARAM>(wParam, kMaxLimit));
        return 0;
    case EM_GETLIMITTEXT:
        return m_limit;
    case EM_SETREADONLY:
        // Only the host's style bit changes here.
        host.SetStyle(wParam != 0 ? (host.Style() | ES_READONLY) : (host.Style() & ~ES_READONLY));
        return TRUE;
    case EM_SETSEL: {
        const int length = int(edit->text().size());
        // A negative start clears the selection. A negative or too large end means the end of the
        // text, so (2, -1) on "hello" selects characters 2 to 5. A start past the end is pulled
        // back to it.
        int start = int(wParam);
        int end = int(lParam);
        if (start < 0) {
            edit->deselect();
            return 0;
        }
        if (end < 0 || end > length) {
            end = length;
        }
        start = std::min(start, length);
        edit->setSelection(start, end - start);
        return 0;
    }
    case EM_GETSEL: {
        int start = edit->cursorPosition();
        int end = start;
        if (edit->hasSelectedText()) {
            start = edit->selectionStart();
            end = start + int(edit->selectedText().size());
        }
        // Each position is packed into 16 bits.
        return MAKELONG(WORD(start), WORD(end));
    }
    case EM_REPLACESEL:
        edit->insert(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        return 0;
    case WM_GETDLGCODE:
        // Without DLGC_WANTTAB the dialog keeps Tab for moving focus, and DLGC_HASSETSEL makes the
        // dialog select the whole text when Tab arrives here.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        QKeyEvent* key = CWndHost::CurrentKeyEvent();
        const Qt::KeyboardModifiers modifiers = key != nullptr ? key->modifiers() : Qt::NoModifier;
        // Keys other than the editing ones are left alone; typed characters arrive as WM_CHAR.
        if (!IsEditingKey(UINT(wParam), modifiers)) {
            return 0;
        }
        // Ctrl+V and Shift+Insert go through Paste, so the one-line and limit rules hold.
        const bool paste = (wParam == 'V' && (modifiers & Qt::ControlModifier) != 0) ||
                           (wParam == VK_INSERT && (modifiers & Qt::ShiftModifier) != 0);
        if (paste) {
            Paste(host);
            return 0;
        }
        // A real key press is passed on with its modifiers. A WM_KEYDOWN sent by the program
        // becomes a plain press of the matching key, and Ctrl combinations then do nothing.
        if (key != nullptr && key->type() == QEvent::KeyPress) {
            host.ForwardKeyToInner(key);
        } else if (int qtKey = QtKeyOf(UINT(wParam)); qtKey != 0) {
            QKeyEvent synthetic(QEvent::KeyPress, qtKey, Qt::NoModifier);
            host.ForwardKeyToInner(&synthetic);
        }
        return 0;
    }
    case WM_CHAR: {
        if (edit->isReadOnly()) {
            return 0;
        }
        const auto code = char32_t(wParam);
        // Backspace works even at the limit; other control characters and DEL are dropped.
        if (code == 8) {
            edit->backspace();
            return 0;
        }
        if (code < 32 || code == 127) {
            return 0;
        }
        // ES_NUMBER admits only the digits 0 to 9, and the case styles change only ASCII letters.
        if ((host.Style() & ES_NUMBER) != 0 && (code < '0' || code > '9')) {
            return 0;
        }
        char32_t c = code;
        if ((host.Style() & ES_UPPERCASE) != 0 && c >= 'a' && c <= 'z') {
            c = c - 'a' + 'A';
        } else if ((host.Style() & ES_LOWERCASE) != 0 && c >= 'A' && c <= 'Z') {
            c = c - 'A' + 'a';
        }
        // At the limit with nothing selected, the character is refused and EN_MAXTEXT is sent;
        // with a selection, it replaces the selection.
        if (edit->text().size() >= m_limit && !edit->hasSelectedText()) {
            NotifyParent(host, EN_MAXTEXT);
            return 0;
        }
        edit->insert(QString::fromUcs4(&c, 1));
        return 0;
    }
    case WM_SETFOCUS:
        NotifyParent(host, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(host, EN_KILLFOCUS);
        return 0;
    case WM_ERASEBKGND:
        // The background counts as erased; the editor paints itself.
        return 1;
    case WM_PAINT:
        return 0;
    default:
        handled = false;
        return 0;
    }
}

/*
 * Provides the program's file and folder choosers on top of Qt's file dialog. CFileDialog::DoModal
 * puts a non-native QFileDialog into a plain popup frame and places this object's window below it:
 * the program's child template, or an empty one. It runs the modal loop and copies the chosen path
 * into the OPENFILENAME buffers, while highlighting a file or entering a folder calls the
 * OnFileNameChange and OnFolderChange hooks. SHBrowseForFolder runs a directory chooser and
 * returns its path as a malloc'd item, which SHGetPathFromIDList reads and the shared IMalloc
 * frees.
 */
#include "platform/window/FileDialog.h"

#include "platform/base/FixedText.h"
#include "platform/window/HandleMap.h"
#include "platform/window/MessagePump.h"
#include "platform/window/WinApp.h"
#include "platform/window/WndHost.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStringList>
#include <QTreeView>

#include <cstdlib>
#include <cstring>

namespace {

const DialogItem kNoItems[1] = {{0, "STATIC", 0, 0, 0, 0, 0}};
// A zero-sized visible child with no controls, used when the program gives no child template.
const DialogTemplate kEmptyChild{.cx = 0, .cy = 0, .style = WS_CHILD | WS_VISIBLE, .items = {kNoItems, 0}};

// "desc|patterns|desc|patterns||" as Qt filters "desc (p1 p2)".
QStringList QtFilters(const std::string& filter) {
    // Example: "Text|*.txt;*.log||" splits into "Text", "*.txt;*.log" and "", which gives "Text
    // (*.txt *.log)".
    QStringList result;
    std::vector<std::string> parts;
    std::string current;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        parts.push_back(current);
    }
    // Pairs are read until an empty description; a description with no pattern part after it is
    // dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) {
            break;
        }
        QString patterns = QString::fromUtf8(parts[i + 1].c_str());
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << QString::fromUtf8(parts[i].c_str()) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

void CopyBounded(const std::string& text, LPSTR buffer, DWORD size) {
    CopyTextToField(buffer, size, std::string_view(text), FieldRest::kKeep);
}

// The chooser lists its files with their size, type and date, each column as wide as what it shows
// (the name column takes the rest), so that no text is cut short.
void ShowWholeColumns(QFileDialog& chooser) {
    chooser.setViewMode(QFileDialog::Detail);
    for (QTreeView* view : chooser.findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        // No column gets narrower than four digits in the header's font.
        header->setMinimumSectionSize(header->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        for (int column = 0; column < header->count(); ++column) {
            header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        }
    }
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_filter(lpszFilter != nullptr ? lpszFilter : ""),
      m_defExt(lpszDefExt != nullptr ? lpszDefExt : ""), m_fileName(lpszFileName != nullptr ? lpszFileName : "") {
    // The filter and default extension are kept as members, so the pointers in m_ofn stay valid
    // for the object's life; an empty string gives a null pointer.
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
    if (!CMessagePump::IsUiThread() || m_hWnd.load() != nullptr) {
        return -1;
    }
    // The owner is the window named in m_ofn, else the parent's top-level window, else the main
    // window. It is disabled only if it was enabled, and enabled again only in that case.
    CWnd* owner = m_ofn.hwndOwner != nullptr ? CWnd::FromHandle(m_ofn.hwndOwner)
                  : m_pParentWnd != nullptr  ? m_pParentWnd->GetTopLevelParent()
                                             : AfxGetMainWnd();
    const HWND ownerHwnd = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    bool disabledOwner = false;
    if (ownerHwnd != nullptr && ::IsWindowEnabled(ownerHwnd)) {
        ::EnableWindow(ownerHwnd, FALSE);
        disabledOwner = true;
    }

    CWnd frame;
    const char* title = m_ofn.lpstrTitle != nullptr ? m_ofn.lpstrTitle : (m_bOpenFileDialog ? "Open" : "Save As");
    // A plain window: closing it destroys it and with it this dialog's window, which ends the loop
    // with IDCANCEL.
    frame.CreateEx(0, nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, RECT{0, 0, 600, 400}, owner, 0);
    CWndHost* frameHost = frame.GetHost();
    // The chooser is a plain widget inside the frame rather than a window of its own. It is
    // non-native, so it can be embedded and its list views found.
    auto* chooser = new QFileDialog(frameHost);
    chooser->setWindowFlags(Qt::Widget);
    chooser->setOption(QFileDialog::DontUseNativeDialog, true);
    chooser->setFileMode(m_bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    chooser->setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (const QStringList filters = QtFilters(m_ofn.lpstrFilter != nullptr ? m_ofn.lpstrFilter : "");
        !filters.isEmpty()) {
        chooser->setNameFilters(filters);
    }
    if (m_ofn.lpstrDefExt != nullptr) {
        chooser->setDefaultSuffix(QString::fromUtf8(m_ofn.lpstrDefExt));
    }
    ShowWholeColumns(*chooser);
    // An initial folder that does not exist is ignored.
    if (m_ofn.lpstrInitialDir != nullptr && QDir(QString::fromUtf8(m_ofn.lpstrInitialDir)).exists()) {
        chooser->setDirectory(QString::fromUtf8(m_ofn.lpstrInitialDir));
    }
    if (!m_fileName.empty()) {
        chooser->selectFile(QString::fromUtf8(m_fileName.c_str()));
    }
    m_chooser = chooser;
    // The starting folder is recorded so that its first report is not taken as a change.
    m_folder = QDir::cleanPath(chooser->directory().absolutePath()).toStdString();
    m_path.clear();

    // The child template (or an empty child) is this object's window.
    const DialogTemplate* child = nullptr;
    // Only a numeric template id is looked up; a name string gives the empty child.
    if ((m_ofn.Flags & OFN_ENABLETEMPLATE) != 0 && m_ofn.lpTemplateName != nullptr &&
        IS_INTRESOURCE(m_ofn.lpTemplateName)) {
        child = CDialogTemplates::Find(UINT(reinterpret_cast<std::uintptr_t>(m_ofn.lpTemplateName)));
    }
    DialogTemplate childTemplate = child != nullptr ? *child : kEmptyChild;
    childTemplate.style = (childTemplate.style & ~WS_POPUP) | WS_CHILD | WS_VISIBLE;
    childTemplate.x = 0;
    childTemplate.y = 0;
    // IDCANCEL stays the result when the frame is closed or this window cannot be created.
    m_modalResult = IDCANCEL;
    QObject::connect(chooser, &QFileDialog::currentChanged, chooser, [this](const QString& path) {
        // Only files count; highlighting a folder leaves m_path and lpstrFile as they were.
        if (!QFileInfo(path).isFile()) {
            return;
        }
        m_path = path.toStdString();
        CopyBounded(m_path, m_ofn.lpstrFile, m_ofn.nMaxFile);
        OnFileNameChange();
    });
    // The chooser's file model follows every change of folder, by the user or by the program.
    auto folderChanged = [this](const QString& folder) {
        const std::string path = QDir::cleanPath(folder).toStdString();
        if (path == m_folder) {
            return;
        }
        m_folder = path;
        OnFolderChange();
    };
    // Qt's internal model is used when found; otherwise only folders the user enters are reported.
    if (auto* model = chooser->findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::rootPathChanged, chooser, folderChanged);
    } else {
        QObject::connect(chooser, &QFileDialog::directoryEntered, chooser, folderChanged);
    }
    QObject::connect(chooser, &QFileDialog::accepted, chooser, [this] {
        const QStringList files = m_chooser ? m_chooser->selectedFiles() : QStringList();
        if (!files.isEmpty()) {
            m_path = files.first().toStdString();
        }
        EndModalLoop(IDOK);
    });
    QObject::connect(chooser, &QFileDialog::rejected, chooser, [this] { EndModalLoop(IDCANCEL); });

    if (CreateFromTemplate(childTemplate, &frame, false)) {
        // The chooser on top, the program's part below it, at the size the program gave it.
        const QSize hint = chooser->sizeHint().expandedTo(QSize(560, 340));
        // Example: a 300 by 80 child and a hint of 560 by 340 give a chooser 560 wide, the child
        // 340 down, and a frame sized 560 by 420.
        RECT childRect{};
        GetClientRect(&childRect);
        const int width = std::max<int>(hint.width(), childRect.right);
        chooser->setGeometry(0, 0, width, hint.height());
        chooser->show();
        ::SetWindowPos(m_hWnd.load(), nullptr, 0, hint.height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        frame.SetWindowPos(nullptr, 0, 0, width, hint.height() + childRect.bottom, SWP_NOMOVE | SWP_NOZORDER);
        frame.CenterWindow();
        frame.ShowWindow(SW_SHOW);
        frameHost->activateWindow();
        // The loop ends on the chooser's accept or reject, or when the frame closes.
        RunModalLoop();
    }
    const int result = m_modalResult;
    // Only an accepted choice fills lpstrFile and lpstrFileTitle, each cut to its buffer size.
    if (result == IDOK) {
        CopyBounded(m_path, m_ofn.lpstrFile, m_ofn.nMaxFile);
        const std::string name = QFileInfo(QString::fromStdString(m_path)).fileName().toStdString();
        CopyBounded(name, m_ofn.lpstrFileTitle, m_ofn.nMaxFileTitle);
    }
    // The owner is enabled before the frame goes so that it can take activation next.
    if (disabledOwner && ::IsWindow(ownerHwnd)) {
        ::EnableWindow(ownerHwnd, TRUE);
    }
    m_chooser = nullptr;
    frame.DestroyWindow();
    CWndHost::Activate(ownerHwnd);
    return result;
}

// Holds the last file highlighted or accepted in the latest DoModal; empty when there was none.
CString CFileDialog::GetPathName() const {
    return CString(m_path.c_str());
}

// Empty here; called from the chooser's signals while the modal loop runs.
void CFileDialog::OnFileNameChange() {}

void CFileDialog::OnFolderChange() {}

// ---- folder browser

struct ITEMIDLIST {
    // Holds a null-terminated path; MakeItem allocates the path's full length.
    char path[1];
};

namespace {

// Allocated with malloc so that IMalloc::Free releases it; null when allocation fails.
LPITEMIDLIST MakeItem(const std::string& path) {
    auto* item = static_cast<ITEMIDLIST*>(std::malloc(path.size() + 1));
    if (item != nullptr) {
        std::memcpy(item->path, path.c_str(), path.size() + 1);
    }
    return item;
}

} // namespace

LRESULT SendBrowserMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* chooser = qobject_cast<QFileDialog*>(CHandleMap::Widget(hwnd));
    // Only BFFM_SETSELECTION with a path string (nonzero wParam) naming an existing folder changes
    // anything, and it returns 1. The handle resolves only while SHBrowseForFolder runs.
    if (chooser == nullptr || message != BFFM_SETSELECTION || wParam == 0 || lParam == 0) {
        return 0;
    }
    const QString folder = QString::fromUtf8(reinterpret_cast<const char*>(lParam));
    if (folder.isEmpty() || !QDir(folder).exists()) {
        return 0;
    }
    chooser->setDirectory(folder);
    return 1;
}

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info) {
    if (info == nullptr || !CMessagePump::IsUiThread()) {
        return nullptr;
    }
    CWndHost* owner = CWndHost::FromHandle(info->hwndOwner);
    QFileDialog chooser(owner != nullptr ? owner->window() : nullptr);
    chooser.setOption(QFileDialog::DontUseNativeDialog, true);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setWindowTitle(QString::fromUtf8(info->lpszTitle != nullptr ? info->lpszTitle : ""));
    // The root item's path is the starting folder, else the home folder.
    const char* root = info->pidlRoot != nullptr ? info->pidlRoot->path : nullptr;
    chooser.setDirectory(root != nullptr ? QString::fromUtf8(root) : QDir::homePath());
    // The browser's window, known by a handle while it runs, so the callback can name it.
    const HWND hwnd = CHandleMap::Add(nullptr, &chooser);
    // The callback is told before the chooser runs, so it can send BFFM_SETSELECTION with the
    // handle it gets.
    if (info->lpfn != nullptr) {
        info->lpfn(hwnd, BFFM_INITIALIZED, 0, info->lParam);
    }
    const int result = chooser.exec();
    // The handle is dropped once the chooser closes, so later messages to it do nothing.
    CHandleMap::Remove(hwnd);
    CWndHost::Activate(info->hwndOwner);
    const QStringList chosen = chooser.selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
        return nullptr;
    }
    const std::string path = QDir::cleanPath(chosen.first()).toStdString();
    // The display name is the last part of the path, cut to MAX_PATH.
    if (info->pszDisplayName != nullptr) {
        CopyBounded(QFileInfo(QString::fromStdString(path)).fileName().toStdString(), info->pszDisplayName, MAX_PATH);
    }
    // The caller frees the item through the allocator from SHGetMalloc.
    return MakeItem(path);
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST item, LPSTR path) {
    if (item == nullptr || path == nullptr) {
        return FALSE;
    }
    const std::size_t length = std::strlen(item->path);
    // The output is taken to hold MAX_PATH bytes. A path of MAX_PATH - 1 bytes fits with its
    // terminator; a longer one leaves an empty string and returns FALSE.
    if (length >= std::size_t(MAX_PATH)) {
        path[0] = '\0';
        return FALSE;
    }
    std::memcpy(path, item->path, length + 1);
    return TRUE;
}

HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* item) {
    (void)owner;
    if (item == nullptr) {
        return E_FAIL;
    }
    switch (folder) {
    // Drives become the root folder, and desktop and documents become the home folder; a failed
    // allocation gives E_FAIL.
    case CSIDL_DRIVES:
        *item = MakeItem("/");
        break;
    case CSIDL_DESKTOP:
    case CSIDL_PERSONAL:
        *item = MakeItem(QDir::homePath().toStdString());
        break;
    default:
        *item = nullptr;
        return E_FAIL;
    }
    return *item != nullptr ? S_OK : E_FAIL;
}

void IMalloc::Free(LPVOID memory) {
    std::free(memory);
}

// The allocator is a single static object that is never freed, so releasing it does nothing.
ULONG IMalloc::Release() {
    return 1;
}

HRESULT SHGetMalloc(IMalloc** allocator) {
    // Every call hands out the same object.
    static IMalloc shared;
    if (allocator == nullptr) {
        return E_FAIL;
    }
    *allocator = &shared;
    return S_OK;
}

/*
 * Gives the local setup pages what they share. Each page paints its own background, and any click
 * on a page closes the frame's open drop list. A page builds a request to show a drop list under a
 * selector and hands it to the frame, which owns the popup. Folders are picked with the shell's
 * folder browser.
 */
#include "app/LocalSetupPageDlg.h"

#include "app/LocalSetupDlg.h"
#include "controls/SkinLabel.h"
#include "platform/base/FixedText.h"
#include "platform/base/WindowsPath.h"
#include "platform/window/FileDialog.h"

#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "setupkit/SetupSkin.h"
#include <QFileDialog> // FileDialog.h holds a QPointer to one

#include <cstring>
#include <memory>

namespace {

// The browser is captioned and opens at the folder chosen before (`data`), when it is there; the
// root of what it browses stays the whole file system.
int OnBrowserEvent(HWND hwnd, UINT message, LPARAM, LPARAM data) {
    // The browser window exists only from BFFM_INITIALIZED, so its caption and starting folder are
    // set then. TRUE says that `data` is a path string.
    if (message == BFFM_INITIALIZED) {
        ::SetWindowText(hwnd, LoadResString(IDS_CHOOSE_A_FOLDER));
        ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, data);
    }
    return 0;
}

} // namespace

CLocalSetupPageDlg::CLocalSetupPageDlg(UINT nIDTemplate, UINT backgroundId)
    : CLocalSetupChildDlg(nIDTemplate), m_nBackground(backgroundId) {}

BOOL CLocalSetupPageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The background covers the whole page area from its top-left corner.
    LoadBackground(m_nBackground, CRect(0, 0, kWidth, kHeight));
    return TRUE;
}

// The frame's list is closed before the base class handles the click, so the list does not stay
// open over the page.
void CLocalSetupPageDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_pFrame != nullptr) {
        m_pFrame->CloseDropListPopup();
    }
    CLocalSetupChildDlg::OnLButtonDown(nFlags, point);
}

void CLocalSetupPageDlg::ShowList(CSkinLabel& selector, DWORD kind, const std::vector<std::string>& items, int width) {
    if (m_pFrame == nullptr || !CSetupSkin::HasText(selector)) {
        return;
    }
    auto request = std::make_unique<ListPopupRequest>();
    // Zeroing leaves unused item fields empty; items beyond kListPopupItemCapacity are dropped.
    std::memset(request.get(), 0, sizeof *request);
    request->count = int(std::min<std::size_t>(items.size(), kListPopupItemCapacity));
    for (int i = 0; i < request->count; ++i) {
        CopyTextToField(request->items[i], items[std::size_t(i)].c_str());
    }
    selector.GetWindowRect(&request->anchor);
    request->clickX = selector.m_nClickX;
    request->clickY = selector.m_nClickY;
    request->width = width;
    // The request is freed when this method returns, so the frame has to take what it needs during
    // this call.
    m_pFrame->ShowDropListPopup(this, kind, request.get(), 0);
}

// Roots the browser at the drives folder and starts it at the folder's current value. `folder`
// changes only when a chosen item converts to a file-system path. Both item lists are freed with
// the shell allocator whether or not a folder was taken.
bool CLocalSetupPageDlg::BrowseFolder(CWnd* owner, char (&folder)[kFolderSize]) {
    LPITEMIDLIST root = nullptr;
    SHGetSpecialFolderLocation(owner != nullptr ? owner->GetSafeHwnd() : nullptr, CSIDL_DRIVES, &root);
    BROWSEINFO info{};
    info.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    info.pidlRoot = root;
    info.lpszTitle = "";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
    info.lpfn = OnBrowserEvent;
    const std::string current = MapWindowsPath(folder);
    // `current` outlives SHBrowseForFolder, during which the callback reads it through lParam.
    info.lParam = reinterpret_cast<LPARAM>(current.c_str());
    LPITEMIDLIST chosen = SHBrowseForFolder(&info);
    char path[MAX_PATH] = {};
    // A path that does not fit the 260-byte setting is refused: the setting stays as it was.
    const bool taken = chosen != nullptr && SHGetPathFromIDList(chosen, path) != FALSE;
    if (taken) {
        CopyTextToField(folder, path);
    }
    IMalloc* allocator = nullptr;
    if (SHGetMalloc(&allocator) == S_OK && allocator != nullptr) {
        if (chosen != nullptr) {
            allocator->Free(chosen);
        }
        if (root != nullptr) {
            allocator->Free(root);
        }
        allocator->Release();
    }
    return taken;
}

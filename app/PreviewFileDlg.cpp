#include "app/PreviewFileDlg.h"

#include "platform/base/WindowsPath.h"
#include "platform/window/ClientDC.h"
#include "platform/window/DataExchange.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr UINT kIdSize = 390;
constexpr UINT kIdFrame = 391;
constexpr UINT kIdPicture = 392;

// Before a picture is chosen there is neither a size nor a frame to show.
const DialogItem kItems[] = {
    {kIdSize, "STATIC", 248, 10, 160, 19, WS_VISIBLE | SS_LEFT, ""},
    {kIdFrame, "STATIC", 128, 30, 400, 280, SS_BLACKRECT},
    {kIdPicture, "STATIC", 148, 50, 360, 240, WS_VISIBLE | SS_OWNERDRAW},
};
const DialogTemplate kTemplate{
    .id = CPreviewFileDlg::IDD, .cx = 656, .cy = 340, .style = WS_CHILD | DS_CONTROL, .items = kItems};
const DialogTemplateRegistration kRegistered(kTemplate);

// The folder the dialog opens in: the one asked for, or, before the first picture has made it, the
// folder above it (the save location); the home folder when neither is there.
std::string OpeningFolder(const char* wanted) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::path(MapWindowsPath(wanted != nullptr ? wanted : "")).lexically_normal();
    if (!folder.empty() && !folder.has_filename()) {
        folder = folder.parent_path();
    }
    for (const fs::path& candidate : {folder, folder.parent_path()}) {
        if (!candidate.empty() && fs::is_directory(candidate, error)) {
            return candidate.string();
        }
    }
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

} // namespace

CPreviewFileDlg::CPreviewFileDlg(CWnd* pParent, const char* initialFolder)
    : CFileDialog(TRUE, "Image", nullptr, OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLETEMPLATE, kFilter, pParent),
      m_strInitialFolder(OpeningFolder(initialFolder).c_str()) {
    m_ofn.lStructSize = 88;
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD);
    m_ofn.lpstrInitialDir = m_strInitialFolder;
}

void CPreviewFileDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdPicture, m_picture);
}

BOOL CPreviewFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    constexpr int kWidth = 656;
    constexpr int kHeight = 340;
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    m_picture.MoveWindow((kWidth - 360) / 2, (kHeight - 240) / 2, 360, 240);
    m_picture.ShowWindow(SW_SHOW);
    if (CWnd* frame = GetDlgItem(kIdFrame)) {
        frame->MoveWindow((kWidth - 400) / 2, (kHeight - 280) / 2, 400, 280);
    }
    if (CWnd* size = GetDlgItem(kIdSize)) {
        size->MoveWindow(248, 10, 160, 19);
        size->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CPreviewFileDlg::ShowImage(const char* path) {
    CClientDC dc(this);
    m_picture.SetDC(&dc);
    m_picture.LoadImage(path);
    m_picture.SetDC(nullptr);
    // A file that is no picture says so with its size of 0 x 0; no file says nothing.
    const bool picked = path != nullptr && *path != '\0';
    const bool shown = m_picture.GetImageWidth() > 0 && m_picture.GetImageHeight() > 0;
    CString size;
    if (picked) {
        size.Format("(%d x %d)", m_picture.GetImageWidth(), m_picture.GetImageHeight());
    }
    SetDlgItemText(kIdSize, size);
    if (CWnd* frame = GetDlgItem(kIdFrame)) {
        frame->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

void CPreviewFileDlg::OnFileNameChange() {
    ShowImage(GetPathName());
}

void CPreviewFileDlg::OnFolderChange() {
    ShowImage("");
}

CString CPreviewFileDlg::GetSizeText() const {
    CString text;
    GetDlgItemText(kIdSize, text);
    return text;
}

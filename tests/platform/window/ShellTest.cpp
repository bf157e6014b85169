// The layer's ready-made dialogs and services: message boxes, file and folder dialogs, printing,
// monitors, the rubber band and moving windows between parents.

#include "WidgetTestSupport.h"

#include "tests/app/AppTestEnv.h"
#include "tests/support/EventWait.h"
#include "tests/support/FakePrintServer.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/DataExchange.h"
#include "platform/window/FileDialog.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Monitors.h"
#include "platform/window/PrintServer.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/Static.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test starts with the shared Qt application in place. Each test ends with posted events and
// deferred deletions delivered, so windows one test destroys are gone before the next test starts.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }
    void TearDown() override { Flush(); }
};

// Runs the action on the first modal widget of the given type once it is up.
template <typename T>
void WhenModal(std::function<void(T*)> action) {
    // The timer has no parent and lives on the heap, so it outlives this call. It has to: the
    // modal widget only appears once the caller enters its modal loop, after WhenModal has
    // returned. On the first match it stops and schedules its own deletion, so the action runs
    // once. The deletion is deferred, so the timer stays valid while the action runs.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        }
    });
    timer->start();
}

TEST_F(ShellTest, MessageBoxAnswersWithTheButtonChosenAndNeverBlocksAWorker) {
    // The action is armed before MessageBox is called, because MessageBox blocks in its modal
    // loop. The timer fires inside that loop, checks the text and clicks Cancel, and that click is
    // what makes the call return IDCANCEL.
    WhenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text(), QString("Not KELO1000 !"));
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(MessageBox(nullptr, "Not KELO1000 !", "Title", MB_OKCANCEL), IDCANCEL);

    // From a worker the box is queued and the worker goes on at once.
    int fromWorker = 0;
    std::thread worker([&] { fromWorker = AfxMessageBox("Unsupported OS version !"); });
    // The UI thread pumps nothing while it waits in join. A call that waited for the box to be
    // answered would hang here, so reaching the next line shows the worker did not wait.
    worker.join();
    EXPECT_EQ(fromWorker, IDOK);
    bool shown = false;
    // Armed only after the join: the queued box comes up once PumpUntil runs the event loop, and
    // shown stays false until then.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text() == QString("Unsupported OS version !");
        box->button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(PumpUntil([&] { return shown; }));
}

// ---- file dialog with a preview child

enum : UINT { IDD_PREVIEW_CHILD = 9301, IDC_SIZE = 390, IDC_FRAME = 391, IDC_PICTURE = 392 };
// The child template's three static items: IDC_SIZE gets text on each selection, and IDC_PICTURE
// is subclassed in OnInitDialog.
const DialogItem kPreviewItems[] = {
    {IDC_SIZE, "STATIC", 248, 10, 160, 19, WS_VISIBLE, ""},
    {IDC_FRAME, "STATIC", 0, 0, 400, 280, WS_VISIBLE, ""},
    {IDC_PICTURE, "STATIC", 0, 0, 360, 240, WS_VISIBLE, ""},
};
const DialogTemplate kPreviewChild{
    .id = IDD_PREVIEW_CHILD, .cx = 600, .cy = 300, .style = WS_CHILD | WS_VISIBLE, .items = kPreviewItems};
// A namespace-scope object, constructed before any test runs. It registers the template under
// IDD_PREVIEW_CHILD, the id the constructor hands over through lpTemplateName.
const DialogTemplateRegistration kPreviewRegistered(kPreviewChild);

// Records what the file dialog's callbacks report. Paths go into selections, folder moves into
// folderChanges, and the outcome of binding the picture into boundAtInit, for the test to check
// after DoModal returns.
class CPreviewDialog : public CFileDialog {
public:
    CPreviewDialog()
        : CFileDialog(TRUE, "Image", nullptr, OFN_HIDEREADONLY,
                      "JPEG files(*.jpg), BMP files(*.bmp), TIFF files(*.tif)|*.jpg;*.bmp;*.tif||") {
        // Added in the body, after the base constructor has filled m_ofn; the template is named by
        // its numeric id through MAKEINTRESOURCE.
        m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE;
        m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_PREVIEW_CHILD);
        // The chosen path is written into the dialog's own buffer, which is zeroed by its member
        // initializer before this body runs. sizeof gives 260 here because the buffer holds chars,
        // and the test reads the path back from it.
        m_ofn.lpstrFile = m_buffer;
        m_ofn.nMaxFile = sizeof m_buffer;
    }
    CStatic m_picture;
    std::vector<std::string> selections;
    int folderChanges = 0;
    bool boundAtInit = false;
    char m_buffer[260] = {};

    BOOL OnInitDialog() override {
        // The base handler runs first, before the picture item is looked up.
        CFileDialog::OnInitDialog();
        CWnd* picture = GetDlgItem(IDC_PICTURE);
        // Short-circuits: SubclassWindow is tried only if the item was found, and the parent check
        // only if subclassing worked.
        boundAtInit =
            picture != nullptr && m_picture.SubclassWindow(picture->GetSafeHwnd()) != FALSE && GetParent() != nullptr;
        // Grows the dialog to 656 by 340 while keeping its position and z-order.
        SetWindowPos(nullptr, 0, 0, 656, 340, SWP_NOMOVE | SWP_NOZORDER);
        return TRUE;
    }
    void OnFileNameChange() override {
        // The full path is appended on every change, so the test can check the first selection
        // even if more follow.
        selections.emplace_back(GetPathName().GetString());
        SetDlgItemText(IDC_SIZE, "(0 x 0)");
    }
    void OnFolderChange() override { ++folderChanges; }
};

TEST_F(ShellTest, FileDialogWithAPreviewChildReportsSelectionsAndTheChosenPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two of the names match the filter's patterns, one with an upper-case extension; notes.txt
    // matches none of them. Each file gets one byte.
    for (const char* name : {"a.JPG", "b.bmp", "notes.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const std::string folder = dir.path().toStdString();
    CPreviewDialog dialog;
    // Points into folder's string, which lives to the end of the test, past DoModal.
    dialog.m_ofn.lpstrInitialDir = folder.c_str();

    bool filtered = false;
    // The folder is read in the background, so the file is picked again on every tick until it is
    // listed: made the current file in the list, as a click does (selectFile alone selects nothing
    // while the chooser's name field has the focus).
    auto pickFile = [&](QFileDialog* chooser) {
        chooser->selectFile(dir.filePath("a.JPG"));
        // Until the chooser has built its list view, this finds nothing and the tick returns
        // false, to be tried again.
        auto* view = chooser->findChild<QAbstractItemView*>("listView");
        if (view == nullptr) {
            return false;
        }
        // Searches from row 0 under the shown folder for one exact display-name match.
        const QModelIndexList listed = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                            Qt::DisplayRole, "a.JPG", 1, Qt::MatchExactly);
        if (listed.isEmpty()) {
            return false;
        }
        // From no current file, so that the change is reported even when it was current already.
        view->setCurrentIndex(QModelIndex());
        view->setCurrentIndex(listed.first());
        return true;
    };
    // Runs inside DoModal's own loop every 20 ms. It waits for a visible chooser and picks the
    // file until the first selection is reported. Once, it moves away and back to cause a folder
    // change. After that it picks the file again and accepts.
    QTimer driver;
    driver.setInterval(20);
    bool wandered = false;
    QObject::connect(&driver, &QTimer::timeout, &driver, [&] {
        QFileDialog* chooser = dialog.Chooser();
        if (chooser == nullptr || !chooser->isVisible()) {
            return;
        }
        if (dialog.selections.empty()) {
            pickFile(chooser);
            return;
        }
        if (!wandered) {
            // The filters are read here, while the chooser is open; only their being non-empty is
            // checked.
            filtered = !chooser->nameFilters().isEmpty();
            // Going to the temp folder and back reports at least one folder change. wandered keeps
            // this to a single round trip, so later ticks only pick and accept.
            chooser->setDirectory(QDir::tempPath());
            chooser->setDirectory(dir.path());
            wandered = true;
        }
        // Back in the folder, the file is taken once it is listed again.
        if (pickFile(chooser)) {
            static_cast<QDialog*>(chooser)->accept();
        }
    });
    driver.start();

    // DoModal returns only once the driver accepts. The driver is stopped at once so it does not
    // run in later tests' event loops.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    driver.stop();
    EXPECT_TRUE(dialog.boundAtInit);
    EXPECT_TRUE(filtered);
    ASSERT_FALSE(dialog.selections.empty());
    const std::string expected = dir.filePath("a.JPG").toStdString();
    EXPECT_EQ(dialog.selections.front(), expected);
    EXPECT_EQ(std::string(dialog.GetPathName().GetString()), expected);
    EXPECT_EQ(std::string(dialog.m_buffer), expected);
    EXPECT_GE(dialog.folderChanges, 1);
    // After DoModal the object is still alive but no longer has a window handle.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(ShellTest, FolderBrowserNamesItselfFromTheCallbackAndGivesThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString title;
    // Runs once the chooser is up. The title it reads was set by the lpfn callback on
    // BFFM_INITIALIZED.
    WhenModal<QFileDialog>([&](QFileDialog* chooser) {
        title = chooser->windowTitle();
        chooser->setDirectory(dir.path());
        static_cast<QDialog*>(chooser)->accept();
    });
    char name[MAX_PATH] = {};
    BROWSEINFO info{};
    info.pszDisplayName = name;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
    // pidlRoot is a pointer to const, hence the cast to let the call write the drives folder's ID
    // list into it.
    SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, const_cast<LPITEMIDLIST*>(&info.pidlRoot));
    // A lambda that captures nothing converts to the plain function pointer lpfn needs.
    info.lpfn = [](HWND hwnd, UINT message, LPARAM, LPARAM) {
        if (message == BFFM_INITIALIZED) {
            SetWindowText(hwnd, "Choose the save folder");
        }
        return 0;
    };
    LPITEMIDLIST chosen = SHBrowseForFolder(&info);
    IMalloc* shell = nullptr;
    ASSERT_EQ(SHGetMalloc(&shell), S_OK);
    // The root is freed with the shell allocator and then nulled, so the second SHBrowseForFolder
    // below runs without a root.
    shell->Free(const_cast<LPITEMIDLIST>(info.pidlRoot));
    info.pidlRoot = nullptr;
    ASSERT_NE(chosen, nullptr);
    char path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDList(chosen, path));
    shell->Free(chosen);
    shell->Release();
    EXPECT_EQ(title, QString("Choose the save folder"));
    // The path is compared after cleanPath. The display name is only the folder's last component.
    EXPECT_EQ(std::string(path), QDir::cleanPath(dir.path()).toStdString());
    EXPECT_EQ(std::string(name), QDir(dir.path()).dirName().toStdString());

    // A rejected chooser makes SHBrowseForFolder return null.
    WhenModal<QFileDialog>([](QFileDialog* chooser) { chooser->reject(); });
    EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
}

// ---- printing

int PageCount(const QByteArray& pdf) {
    // Counts page objects but not page-tree nodes. "/Type /Pages" is exactly 12 bytes, so mid(at,
    // 12) tells the two apart. Each search restarts at at + 1, so every occurrence is visited
    // once. A file with one "/Type /Pages" and two "/Type /Page" gives 2.
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        pages += pdf.mid(at, 12) != "/Type /Pages" ? 1 : 0;
    }
    return pages;
}

TEST_F(ShellTest, APrinterContextWritesAPdfPerDocumentAndAbortLeavesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Given a folder; the output file is named from lpszDocName plus ".pdf".
    CPrinterDC dc(dir.path().toStdString());
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Remote Log All";
    ASSERT_GT(dc.StartDoc(&info), 0);
    // In MM_TWIPS, y grows upward, so negative y lies below the top edge. At 1440 twips per inch,
    // the box spans about 2.2 to 5.7 inches across and 0.63 to 0.97 inches down.
    dc.SetMapMode(MM_TWIPS);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        dc.Rectangle(3200, -900, 8200, -1400);
        RECT title{3200, -900, 8200, -1400};
        dc.DrawText("Remote Log All", &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    const std::string path = dc.OutputPath();
    EXPECT_EQ(path, dir.filePath("Remote Log All.pdf").toStdString());
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PageCount(pdf), 2);

    // A second document of the same name does not overwrite the first; an aborted one leaves nothing.
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    const std::string second = dc.OutputPath();
    EXPECT_EQ(second, dir.filePath("Remote Log All (2).pdf").toStdString());
    ASSERT_GT(dc.AbortDoc(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(second)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));

    // A folder that cannot hold the file: the job does not start.
    CPrinterDC nowhere(dir.filePath("Remote Log All.pdf").toStdString());
    EXPECT_LE(nowhere.StartDoc(&info), 0);
    EXPECT_TRUE(nowhere.OutputPath().empty());
}

// A small PDF file to give the print server.
std::string SmallPdf(const QTemporaryDir& dir) {
    // EndDoc is what completes the file. Any failed step yields an empty string, which callers
    // check before using it.
    CPrinterDC dc(dir.path().toStdString());
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Remote Log Event";
    if (dc.StartDoc(&info) <= 0 || dc.StartPage() <= 0) {
        return {};
    }
    dc.Rectangle(3200, -900, 8200, -1400);
    dc.EndPage();
    return dc.EndDoc() > 0 ? dc.OutputPath() : std::string();
}

TEST_F(ShellTest, ThePrintServerPrintsRefusesOrGivesUpInTime) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = SmallPdf(dir);
    ASSERT_FALSE(pdf.empty());
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    using Mode = kelotest::FakePrintServer::Mode;
    struct Case {
        const char* what;
        std::optional<Mode> server; // none: nothing listens at the address
        PrintAnswer answer;
    };
    const Case cases[] = {
        {"no print server", std::nullopt, PrintAnswer::NoPrinter},
        {"a printer that takes the job", Mode::Takes, PrintAnswer::Printed},
        {"a queue not accepting jobs", Mode::Refuses, PrintAnswer::Refused},
        {"a server that never answers", Mode::Silent, PrintAnswer::NoAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<kelotest::FakePrintServer> server;
        // Used when no fake server runs: nothing is expected to listen there, so the exchange
        // answers NoPrinter.
        std::string address = "127.0.0.1:1";
        if (c.server) {
            // A fresh server for each case, destroyed at the end of the iteration. cups is
            // declared later, so it is destroyed before the server.
            server.emplace(*c.server);
            address = server->Address();
            ASSERT_FALSE(address.empty());
        }
        ScopedEnv cups("CUPS_SERVER", address.c_str());
        // A 3000 ms bound, so the silent case ends with NoAnswer within it.
        EXPECT_EQ(CPrintServer::Exchange(pdf, "Remote Log Event", 3000), c.answer);
        if (c.answer == PrintAnswer::Printed) {
            // server is dereferenced only for the Printed and Refused cases, both of which emplace
            // a server.
            ASSERT_EQ(server->Documents().size(), 1u);
            EXPECT_EQ(server->Documents()[0], bytes.toStdString()) << "the printer got the whole file";
        }
        if (c.answer == PrintAnswer::Refused) {
            EXPECT_GE(server->JobRequests(), 1);
        }
    }
}

// A server that takes the job's connection and never answers is given up at the exchange's bound:
// the exchange ends on its own while the server still holds the connection open, and says the
// server did not answer.
TEST_F(ShellTest, AnExchangeWithASilentServerEndsAtItsBound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = SmallPdf(dir);
    ASSERT_FALSE(pdf.empty());
    // Held in an optional so it can be stopped by reset before the exchange thread is joined.
    std::optional<kelotest::FakePrintServer> server(std::in_place, kelotest::FakePrintServer::Mode::Silent);
    ASSERT_FALSE(server->Address().empty());
    ScopedEnv cups("CUPS_SERVER", server->Address().c_str());

    constexpr int kBoundMs = 200;
    // Room for a sanitized build on a busy machine: many times the bound.
    constexpr auto kRoom = std::chrono::seconds(30);
    // A promise and future let the main thread wait with a deadline while the exchange runs on its
    // own thread.
    std::promise<PrintAnswer> answer;
    std::future<PrintAnswer> answered = answer.get_future();
    std::thread exchange([&] { answer.set_value(CPrintServer::Exchange(pdf, "Remote Log Event", kBoundMs)); });
    const bool ended = answered.wait_for(kRoom) == std::future_status::ready;
    // Stopping the server lets an exchange that did not keep its bound go, so that the test ends.
    server.reset();
    exchange.join();
    // Checked only after the join, so a failed assertion never leaves a joinable thread behind to
    // end the process.
    ASSERT_TRUE(ended) << "the exchange waited on the silent server past its bound";
    EXPECT_EQ(answered.get(), PrintAnswer::NoAnswer);
}

// The UI thread waits for the print server's answer but goes on with its events meanwhile: a task
// posted while the server keeps the job waiting runs before the job is given up.
TEST_F(ShellTest, TheUiThreadGoesOnWhileThePrintServerKeepsItWaiting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = SmallPdf(dir);
    ASSERT_FALSE(pdf.empty());
    kelotest::FakePrintServer server(kelotest::FakePrintServer::Mode::Silent);
    ASSERT_FALSE(server.Address().empty());
    ScopedEnv cups("CUPS_SERVER", server.Address().c_str());

    // The task may run after this test has failed and ended: it shares what it touches, and
    // touches no local of the test.
    struct Seen {
        std::atomic<bool> printing{true};
        std::atomic<bool> ranWhileWaiting{false};
    };
    // Shared through shared_ptr, which the task captures by value, so its state outlives the
    // test's frame.
    const auto seen = std::make_shared<Seen>();
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        // Polls every 50 ms, up to 600 times, or about 30 s, for the job to be waiting. It then
        // posts whether or not it saw that.
        for (int i = 0; i < 600 && !server.ClientWaiting(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The task records whether printing was still true when it ran, so ranWhileWaiting is true
        // only if it ran before PrintFile returned.
        posted = CMessagePump::PostTask([seen] { seen->ranWhileWaiting = seen->printing.load(); });
    });
    EXPECT_EQ(CPrintServer::PrintFile(pdf, "Remote Log Event"), PrintAnswer::NoAnswer);
    // Cleared once PrintFile has returned, so a task running after this point records false.
    seen->printing = false;
    poster.join();
    ASSERT_TRUE(posted);
    EXPECT_TRUE(seen->ranWhileWaiting) << "the UI thread held still while the print server kept it waiting";
    // The server's own thread sees the connection go in its time.
    EXPECT_TRUE(kelotest::ProcessEventsUntil([&] { return server.ClientGaveUp(); }, 30000));
}

// ---- monitors

TEST_F(ShellTest, MonitorsAreQtScreensWithWorkAreasAndThePrimaryFlag) {
    std::vector<HMONITOR> monitors;
    ASSERT_TRUE(EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) {
            // The vector's address comes back through LPARAM, and a lambda with no captures
            // converts to the callback type.
            reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(monitor);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors)));
    ASSERT_EQ(int(monitors.size()), GetSystemMetrics(SM_CMONITORS));
    ASSERT_FALSE(monitors.empty());
    MONITORINFOEX info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfo(monitors.front(), reinterpret_cast<LPMONITORINFO>(&info)));
    // The first monitor enumerated must carry exactly the primary flag and nothing more.
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_EQ(info.rcMonitor.right - info.rcMonitor.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(info.rcWork.right - info.rcWork.left, info.rcMonitor.right - info.rcMonitor.left);
    EXPECT_NE(info.szDevice[0], '\0');
    // The device name must be terminated inside its CCHDEVICENAME-long array.
    EXPECT_EQ(info.szDevice[CCHDEVICENAME - 1], '\0');
    // 12 bytes is smaller than MONITORINFO, whose DWORD, two RECTs and DWORD take 40 bytes, so the
    // call must refuse. A handle not returned by the enumeration must fail as well.
    info.cbSize = 12;
    EXPECT_FALSE(GetMonitorInfo(monitors.front(), reinterpret_cast<LPMONITORINFO>(&info)));
    EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(99), reinterpret_cast<LPMONITORINFO>(&info)));
    // MONITOR_DEFAULTTONULL yields null for a point outside every monitor, so equality shows the
    // point just inside the top-left corner maps to the first monitor.
    EXPECT_EQ(MonitorFromPoint(POINT{info.rcMonitor.left + 1, info.rcMonitor.top + 1}, MONITOR_DEFAULTTONULL),
              monitors.front());
}

// ---- rubber band and parents

TEST_F(ShellTest, AChildWindowBecomesAPopupOnTheDesktopAndComesBack) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0));
    CWnd bar;
    ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 40}, &main, 7));
    ShowAndWait(main);
    // Found by the control id 7 given to Create.
    EXPECT_EQ(main.GetDlgItem(7), &bar);

    // The style is switched before reparenting to the desktop. The size is kept, so 100 by 30 at
    // (500, 20) gives the rectangle (500, 20, 600, 50). As a popup, the bar is hosted by a
    // top-level Qt widget, and the main window no longer finds it by id.
    bar.ModifyStyle(WS_CHILD, WS_POPUP);
    bar.SetParent(nullptr);
    bar.SetWindowPos(reinterpret_cast<const CWnd*>(HWND_TOPMOST), 500, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(bar.GetHost()->isWindow());
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_NE(bar.GetExStyle() & WS_EX_TOPMOST, 0U);
    EXPECT_EQ(main.GetDlgItem(7), nullptr);
    CRect rect;
    bar.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(500, 20, 600, 50));

    // The reverse trip: back under main, the host is no longer a top-level window and id 7 finds
    // the bar again.
    bar.ModifyStyle(WS_POPUP, WS_CHILD);
    bar.SetParent(&main);
    bar.MoveWindow(10, 10, 100, 30);
    EXPECT_FALSE(bar.GetHost()->isWindow());
    EXPECT_EQ(main.GetDlgItem(7), &bar);
    EXPECT_TRUE(bar.IsWindowVisible());
    // Destroying the parent destroys the child too, so the bar's handle goes null.
    main.DestroyWindow();
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
}

} // namespace

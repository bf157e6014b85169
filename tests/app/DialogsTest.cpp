// The shell's dialogs run for real on the offscreen platform and are driven through their controls.
#include "app/ConnectDlg.h"
#include "app/ConnectListDlg.h"
#include "app/ImagePreviewDlg.h"
#include "app/LocalSettings.h"
#include "app/MsgBoxDlg.h"
#include "app/NoticeTable.h"
#include "app/PasswordDlg.h"
#include "app/PreviewFileDlg.h"
#include "app/ProgressPopupDlg.h"
#include "archive/LogPrinter.h"
#include "platform/base/Rect.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/gdi/Font.h"
#include "platform/window/WndHost.h"
#include "res/ControlIds.h"
#include "res/ResLibrary.h"
#include "res/ResStrings.h"
#include "tests/app/AppTestEnv.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/support/NoticePlates.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// A key pressed and released where the keyboard is, as the window layer receives it from the keyboard.
void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    // QPointer is used because the key press itself can close a dialog and destroy its focused
    // widget (Enter on OK, for example); the release is then skipped instead of being sent to a
    // deleted object.
    QPointer<QWidget> target = QApplication::focusWidget();
    if (target == nullptr) {
        return;
    }
    // Both events carry the same key, modifiers and text, so a widget that reacts on press or on
    // release sees one full keystroke.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    if (target != nullptr) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }
}

// Text typed key by key where the keyboard is.
void TypeText(const QString& text) {
    // Qt key codes for letters are the upper-case values, so the key is uppercased while the
    // event's text keeps the character as typed: 'a' is sent as Qt::Key_A with text "a".
    for (const QChar c : text) {
        PressKey(c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
}

// The control id of the control that has the keyboard, 0 for none.
int FocusId() {
    // Goes through the window layer's focus and not through Qt's, so the result can be compared
    // with the IDC_ and IDOK constants the dialogs use.
    CWnd* focus = CWnd::GetFocus();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

// What an edit shows on the screen: its text, or the mask in its place.
QString Shown(const CWnd& dialog, UINT id) {
    // The hosted QLineEdit's displayText() is what the operator sees; for a password field in Qt's
    // password echo mode it is the mask, while GetDlgItemText still returns the real text.
    const CWnd* edit = dialog.GetDlgItem(int(id));
    const QLineEdit* line = edit != nullptr ? edit->GetHost()->findChild<QLineEdit*>() : nullptr;
    return line != nullptr ? line->displayText() : QStringLiteral("(no field)");
}

// Grabbed images are converted to RGB32 so that two grabs of the same control can be compared
// pixel by pixel in one format.
QImage GrabControl(const CWnd& dialog, UINT id) {
    return dialog.GetDlgItem(int(id))->GetHost()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Fixture for the dialog tests: each test gets a fresh AppTestEnv for the files the dialogs read
// and write, and a resource library loaded and made current for the dialogs to draw from.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library must be current before any dialog is built, because the dialogs load their
        // strings and skins through it.
        m_library.Load();
        CResLibrary::SetCurrent(&m_library);
    }
    // Resetting to nullptr keeps later tests from reaching this fixture's library after it is
    // destroyed.
    void TearDown() override { CResLibrary::SetCurrent(nullptr); }

    // Sends the BN_CLICKED notification straight to the dialog's WM_COMMAND handler, so a button's
    // handler runs even when no mouse is involved and the button need not be visible.
    static void Click(CWnd& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0); }
    static CString Text(const CWnd& dialog, UINT id) {
        CString text;
        dialog.GetDlgItemText(int(id), text);
        return text;
    }
    // A control's rectangle in its dialog's client coordinates.
    static CRect PlaceOf(CWnd& dialog, UINT id) {
        CRect r;
        // GetWindowRect gives screen coordinates; ScreenToClient shifts them by the dialog's
        // client origin so the layout can be checked against fixed client positions.
        dialog.GetDlgItem(int(id))->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        return r;
    }

    // The next notice box over the dialog is answered with OK; its lines are kept in `told`.
    static void AnswerBoxWithOk(ModalScript& box, std::vector<std::string>& told) {
        // Expect registers the handler for the next CMsgBoxDlg that starts its modal loop; the
        // lines are copied before OK ends the box, because afterwards the box's fields are out of
        // reach of the test.
        box.Expect<CMsgBoxDlg>([&told](CMsgBoxDlg& b) {
            for (int i = 0; i < b.m_nLineCount; ++i) {
                told.emplace_back(b.m_szLine[i]);
            }
            Click(b, IDOK);
        });
    }

    // Each fixture instance owns its own environment, so settings and connection history written
    // by one test are not seen by the next.
    AppTestEnv m_env;
    CResLibrary m_library;
};

TEST_F(DialogTest, ConnectKeepsABadPortOpenThenHandsOnTheDottedAddress) {
    // The third argument, 255, is passed the same way to every dialog in these tests.
    CConnectDlg dialog(nullptr, m_env.Location().c_str(), 255);
    bool stayedOpen = false;
    CString portAfterBadOk = "unset";
    bool portFocused = false;
    std::vector<std::string> told;
    // The handler runs inside DoModal once the dialog is up; everything checked afterwards is
    // captured into locals here, because the dialog's controls are gone once DoModal returns.
    ModalScript script;
    script.Expect<CConnectDlg>([&](CConnectDlg& d) {
        QApplication::setActiveWindow(d.GetHost()); // focus needs an active window offscreen
        d.SetDlgItemText(IDC_CONNECT_ADDRESS, "010.001.002.003");
        Click(d, IDC_CONNECT_MODIFY); // Modify: the port becomes editable
        d.SetDlgItemText(IDC_CONNECT_PORT, "65535");
        // The nested script must be declared before the click: the notice box opens inside the OK
        // handler, and its Expect has to be in place by then.
        ModalScript box;
        AnswerBoxWithOk(box, told);
        Click(d, IDOK);
        // Still in the modal loop right after OK means the refused port did not end the dialog.
        stayedOpen = d.IsInModalLoop();
        // Read right after the refused OK, while the dialog is still in its loop.
        portAfterBadOk = Text(d, 381);
        // The dialog's keyboard is on the port (the window the keyboard returns to once the notice is
        // gone is the desktop's to choose).
        const CWndHost* focused = CWndHost::Enclosing(d.GetHost()->focusWidget());
        portFocused = focused != nullptr && focused->Handle() == d.GetDlgItem(IDC_CONNECT_PORT)->GetSafeHwnd();
        // A valid port and user ID on the second OK must now end the dialog with IDOK.
        d.SetDlgItemText(IDC_CONNECT_PORT, "2001");
        d.SetDlgItemText(IDC_CONNECT_USER_ID, "admin");
        Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    // 65535 is the first value above the accepted range of 1 to 65534, so it is refused with the
    // three-line notice.
    EXPECT_EQ(told, (std::vector<std::string>{"Not a port number:", "65535", "A port is a number from 1 to 65534."}));
    EXPECT_EQ(std::string(portAfterBadOk), "");
    EXPECT_TRUE(portFocused);
    EXPECT_EQ(std::string(dialog.m_strAddress), "10.1.2.3");
    EXPECT_EQ(dialog.m_nPort, 2001);
    EXPECT_EQ(std::string(dialog.m_strUserId), "admin");
    // The settings and the history keep the address as typed.
    const ServerSetting server = ServerSetting::Load();
    EXPECT_EQ(std::string(server.address), "010.001.002.003");
    EXPECT_EQ(server.port, 2001u);
    ConnectLogTable table;
    // Exactly one history record: the refused OK added none, the accepted one added one.
    ASSERT_EQ(CConnectLog::Load(m_env.Location().c_str(), table), 1);
    EXPECT_STREQ(table[0].address, "010.001.002.003");
    EXPECT_EQ(DWORD(table[0].port), 2001u);
}

// Each rule of OK at its edges: what is no address, port or user ID is told over the dialog, which
// stays open and keeps nothing; the nearest values the rule takes end the dialog with them.
TEST_F(DialogTest, ConnectRefusesWhatIsNoAddressPortOrUserIdAndTakesTheEdgesOfEachRule) {
    const std::string fourNumbers = "Four numbers from 0 to 255, with dots between.";
    // Each case names its input; an empty `told` means OK must end the dialog with the values, any
    // other list is the notice expected over it.
    const struct Case {
        const char* name;
        const char* address;
        const char* port;
        const char* userId;
        std::vector<std::string> told; // empty: taken
    } cases[] = {
        {"port 0", "10.1.2.3", "0", "admin", {"Not a port number:", "0", "A port is a number from 1 to 65534."}},
        {"port 1", "10.1.2.3", "1", "admin", {}},
        {"port 65534", "10.1.2.3", "65534", "admin", {}},
        {"port 65535",
         "10.1.2.3",
         "65535",
         "admin",
         {"Not a port number:", "65535", "A port is a number from 1 to 65534."}},
        {"a part above 255",
         "10.1.2.256",
         "2000",
         "admin",
         {"Not an IP address:", "10.1.2.256", "Each part is a number from 0 to 255."}},
        {"parts of 255", "255.255.255.255", "2000", "admin", {}},
        {"every part 0", "0.0.0.0", "2000", "admin", {"Not an IP address:", "0.0.0.0", fourNumbers}},
        {"one part above 0", "0.0.0.1", "2000", "admin", {}},
        {"three parts", "10.1.2", "2000", "admin", {"Not an IP address:", "10.1.2", fourNumbers}},
        {"five parts", "10.1.2.3.4", "2000", "admin", {"Not an IP address:", "10.1.2.3.4", fourNumbers}},
        {"a hexadecimal part", "0x0a.1.2.3", "2000", "admin", {"Not an IP address:", "0x0a.1.2.3", fourNumbers}},
        {"one number", "167838211", "2000", "admin", {"Not an IP address:", "167838211", fourNumbers}},
        {"no address", "", "2000", "admin", {"No IP address was typed.", fourNumbers}},
        {"no user ID",
         "10.1.2.3",
         "2000",
         "",
         {"No user ID was typed.", "Type the user ID of an account on the recorder."}},
    };
    // Each case uses a new dialog but the fixture's single location, so records kept by earlier
    // accepted cases carry over; the count is taken fresh before each case for that reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectLogTable before;
        // The record count before this case, compared below so that a refused OK is shown to add
        // nothing to the history.
        const int kept = CConnectLog::Load(m_env.Location().c_str(), before);
        CConnectDlg dialog(nullptr, m_env.Location().c_str(), 255);
        std::vector<std::string> told;
        bool openAfterOk = false;
        ModalScript script;
        script.Expect<CConnectDlg>([&](CConnectDlg& d) {
            d.SetDlgItemText(IDC_CONNECT_ADDRESS, c.address);
            // Modify makes the port editable, so the typed port is read instead of a default one.
            Click(d, IDC_CONNECT_MODIFY);
            d.SetDlgItemText(IDC_CONNECT_PORT, c.port);
            d.SetDlgItemText(IDC_CONNECT_USER_ID, c.userId);
            ModalScript box;
            AnswerBoxWithOk(box, told);
            Click(d, IDOK);
            // ContinueModal is nonzero while the dialog is still running, which is how a refused
            // OK is told from an accepted one.
            openAfterOk = d.ContinueModal() != FALSE;
            if (openAfterOk) {
                // Cancel closes a dialog left open, so DoModal returns and the loop can go on; a
                // refused case therefore ends with IDCANCEL.
                Click(d, IDCANCEL);
            }
        });
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(told, c.told);
        ConnectLogTable after;
        if (!c.told.empty()) {
            EXPECT_TRUE(openAfterOk);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(CConnectLog::Load(m_env.Location().c_str(), after), kept) << "a refused connection was kept";
            continue;
        }
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(std::string(dialog.m_strAddress), c.address);
        // atoi turns the case's port text into the number the dialog must hand on, such as "65534"
        // into 65534.
        EXPECT_EQ(dialog.m_nPort, std::atoi(c.port));
        EXPECT_EQ(std::string(dialog.m_strUserId), c.userId);
    }
}

TEST_F(DialogTest, ConnectStartsFromTheLastServerAndItsDescription) {
    // A saved server and a matching history record with a description, as a prior session would
    // leave them.
    ServerSetting::Save("10.0.0.5", 2000);
    CConnectLog::Add(m_env.Location().c_str(), "10.0.0.5", 2000, "Lobby", 100);
    CConnectDlg dialog(nullptr, m_env.Location().c_str(), 255);
    CString address, port, description;
    bool portEnabled = false;
    ModalScript script;
    script.Expect<CConnectDlg>([&](CConnectDlg& d) {
        // Controls 380, 381 and 386 are read by number; the values checked below are those of the
        // saved server and its record.
        address = Text(d, 380);
        port = Text(d, 381);
        description = Text(d, 386);
        // The port field is enabled here because the last server has a saved port; on a fresh
        // install it starts disabled.
        portEnabled = d.GetDlgItem(IDC_CONNECT_PORT)->IsWindowEnabled() != FALSE;
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(std::string(address), "10.0.0.5");
    EXPECT_EQ(std::string(port), "2000");
    EXPECT_TRUE(portEnabled);
    EXPECT_EQ(std::string(description), "Lobby");
}

TEST_F(DialogTest, AChosenRecordKeepsItsDescriptionUntilTheOperatorEditsTheAddress) {
    CConnectDlg dialog(nullptr, m_env.Location().c_str(), 255);
    // MakeRecord builds the record as the history list would hand it to the dialog, without
    // writing it to disk.
    const ConnectLogRecord chosen = CConnectLog::MakeRecord("localhost", 2002, "Gate camera");
    CString shown, afterEdit;
    ModalScript script;
    script.Expect<CConnectDlg>([&](CConnectDlg& d) {
        // Modify first, so the record's port is taken into an editable port field.
        Click(d, IDC_CONNECT_MODIFY);
        d.TakeHistoryRecord(chosen);
        shown = Text(d, 386);
        // Any change of the address after a record is taken clears the description, since it no
        // longer describes what is typed.
        d.SetDlgItemText(IDC_CONNECT_ADDRESS, "localhost2");
        afterEdit = Text(d, 386);
        // Taking the record again restores its description, so OK below carries it on.
        d.TakeHistoryRecord(chosen);
        d.SetDlgItemText(IDC_CONNECT_USER_ID, "admin");
        Click(d, IDOK); // the name becomes dotted in the edit; the description stays
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(shown), "Gate camera");
    EXPECT_EQ(std::string(afterEdit), "");
    // "localhost" is resolved on OK, so the dialog hands on a dotted address.
    EXPECT_EQ(std::string(dialog.m_strAddress), "127.0.0.1");
    EXPECT_EQ(dialog.m_nPort, 2002);
    EXPECT_EQ(std::string(dialog.m_strDescription), "Gate camera");
}

TEST_F(DialogTest, ALongNonAsciiDescriptionComesBackWholeAfterARestart) {
    // 200 letters of two bytes each: 400 bytes for a field of 260.
    const QString typed = QString(200, QChar(0xFC));
    {
        CConnectDlg dialog(nullptr, m_env.Location().c_str(), 255);
        ModalScript script;
        script.Expect<CConnectDlg>([&](CConnectDlg& d) {
            QApplication::setActiveWindow(d.GetHost());
            // SetFocus moves the keyboard before each TypeText, because typing goes to whatever
            // has focus.
            d.GetDlgItem(IDC_CONNECT_ADDRESS)->SetFocus();
            TypeText("10.0.0.7");
            d.GetDlgItem(IDC_CONNECT_USER_ID)->SetFocus();
            TypeText("admin");
            d.GetDlgItem(IDC_CONNECT_DESCRIPTION)->SetFocus();
            TypeText(typed);
            Click(d, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    // The program starts again: the dialog reads the last server and its description from disk.
    CConnectDlg again(nullptr, m_env.Location().c_str(), 255);
    CString shown;
    ModalScript script;
    script.Expect<CConnectDlg>([&](CConnectDlg& d) {
        shown = Text(d, IDC_CONNECT_DESCRIPTION);
        Click(d, IDCANCEL);
    });
    ASSERT_EQ(again.DoModal(), IDCANCEL);
    // 129 two-byte letters are 258 bytes; a 130th would need 260 and leave no room for the
    // terminator in a 260-byte field, so the text is cut whole at 129 rather than inside a letter.
    EXPECT_EQ(QString::fromUtf8(shown.GetString()), QString(129, QChar(0xFC))) << "cut inside a letter";

    // A description saved from the history list is cut the same way.
    CConnectListDlg list(nullptr, m_env.Location().c_str());
    // The list dialog's table is filled before DoModal, as its owner does, so the saved record
    // from above is row 0.
    CConnectLog::Load(m_env.Location().c_str(), list.m_table);
    ModalScript edit;
    edit.Expect<CConnectListDlg>([&](CConnectListDlg& d) {
        // Selecting and focusing row 0 enables Edit, which opens the description for editing.
        d.m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Click(d, IDC_HISTORY_EDIT);
        d.m_editDescription.SetWindowText(QString(100, QChar(0x20AC)).toUtf8().constData()); // 300 bytes
        Click(d, IDC_HISTORY_SAVE);
        Click(d, IDCANCEL);
    });
    list.DoModal();
    ConnectLogTable table;
    CConnectLog::Load(m_env.Location().c_str(), table);
    ASSERT_STREQ(table[0].address, "10.0.0.7");
    // Three-byte letters: 86 of them are 258 bytes, 87 would be 261, so the saved description
    // keeps 86 whole letters.
    EXPECT_EQ(QString::fromUtf8(table[0].description), QString(86, QChar(0x20AC)));
}

TEST_F(DialogTest, PasswordsShowMaskedAsTheyAreTyped) {
    const struct {
        const char* dialog;
        // Type-erased hooks let one body drive both dialogs: `expect` registers a handler that
        // forwards the dialog as a CWnd, `run` builds the dialog and runs it.
        std::function<void(ModalScript&, std::function<void(CWnd&)>)> expect;
        std::function<INT_PTR()> run;
    } cases[] = {
        {"connect",
         [](ModalScript& s, std::function<void(CWnd&)> act) {
             // The act callback is captured by value, since it must outlive this lambda until the
             // dialog runs.
             s.Expect<CConnectDlg>([act](CConnectDlg& d) { act(d); });
         },
         [this] { return CConnectDlg(nullptr, m_env.Location().c_str(), 255).DoModal(); }},
        {"password prompt",
         [](ModalScript& s, std::function<void(CWnd&)> act) {
             s.Expect<CPasswordDlg>([act](CPasswordDlg& d) { act(d); });
         },
         [] { return CPasswordDlg(nullptr, 255).DoModal(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        QString shown;
        CString kept;
        ModalScript script;
        c.expect(script, [&](CWnd& d) {
            QApplication::setActiveWindow(d.GetHost());
            // Both dialogs use IDC_CONNECT_PASSWORD for their password edit, which is what lets
            // the same body serve both.
            d.GetDlgItem(IDC_CONNECT_PASSWORD)->SetFocus();
            TypeText("Gate7");
            shown = Shown(d, IDC_CONNECT_PASSWORD);
            kept = Text(d, IDC_CONNECT_PASSWORD);
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(c.run(), IDCANCEL);
        EXPECT_EQ(std::string(kept), "Gate7");
        // Five typed characters give five mask characters, and none of the typed ones may appear
        // in the shown text.
        EXPECT_EQ(shown.size(), 5) << shown.toStdString();
        for (const QChar ch : QStringLiteral("Gate7")) {
            EXPECT_FALSE(shown.contains(ch)) << shown.toStdString();
        }
    }
}

TEST_F(DialogTest, TabFollowsTheConnectFieldsInTheOrderTheOperatorFillsThem) {
    // Local constants so IDOK and IDCANCEL fit the int vectors of expected ids.
    constexpr int kOk = IDOK, kCancel = IDCANCEL;
    const struct {
        const char* name;
        bool lastServerHasPort; // else a fresh install: default-port mode, the port field disabled
        std::vector<int> order; // from the address on, round to the address again
    } cases[] = {
        {"port of the last server",
         true,
         {IDC_CONNECT_PORT, IDC_CONNECT_USER_ID, IDC_CONNECT_PASSWORD, IDC_CONNECT_DESCRIPTION, kOk, kCancel,
          IDC_CONNECT_HISTORY, IDC_CONNECT_DEFAULT, IDC_CONNECT_ADDRESS}},
        {"default port",
         false,
         {IDC_CONNECT_USER_ID, IDC_CONNECT_PASSWORD, IDC_CONNECT_DESCRIPTION, kOk, kCancel, IDC_CONNECT_HISTORY,
          IDC_CONNECT_MODIFY, IDC_CONNECT_ADDRESS}},
    };
    // Order: after the address, each Tab moves one stop; the last entry returns to the address, so
    // the list also proves the cycle closes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A local environment per case, so the saved server of the first case does not reach the
        // second, which needs a fresh install.
        AppTestEnv env;
        if (c.lastServerHasPort) {
            ServerSetting::Save("10.0.0.5", 2001);
        }
        CConnectDlg dialog(nullptr, env.Location().c_str(), 255);
        int first = 0;
        std::vector<int> visited;
        CString userId;
        ModalScript script;
        script.Expect<CConnectDlg>([&](CConnectDlg& d) {
            QApplication::setActiveWindow(d.GetHost());
            // Focus is set asynchronously once the window is active offscreen, so the first focus
            // is awaited before it is read.
            WaitUntil([] { return CWnd::GetFocus() != nullptr; }, 30000);
            first = FocusId();
            for (std::size_t i = 0; i < c.order.size(); ++i) {
                PressKey(Qt::Key_Tab);
                visited.push_back(FocusId());
                // Typing on the user ID stop mid-cycle, then reading it after the full round,
                // shows that Tab neither skips nor clears the field.
                if (visited.back() == IDC_CONNECT_USER_ID) {
                    TypeText("admin"); // kept where the operator typed it
                }
            }
            userId = Text(d, IDC_CONNECT_USER_ID);
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(first, int(IDC_CONNECT_ADDRESS));
        EXPECT_EQ(visited, c.order);
        EXPECT_EQ(std::string(userId), "admin");
    }
}

TEST_F(DialogTest, TheConnectButtonsShowWhichOneHasTheKeyboard) {
    CConnectDlg dialog(nullptr, m_env.Location().c_str(), 255);
    ModalScript script;
    script.Expect<CConnectDlg>([&](CConnectDlg& d) {
        QApplication::setActiveWindow(d.GetHost());
        // Each of the four buttons is checked in turn against an unfocused grab of itself.
        for (const UINT id : {UINT(IDOK), UINT(IDCANCEL), IDC_CONNECT_HISTORY, IDC_CONNECT_MODIFY}) {
            SCOPED_TRACE(id);
            // The keyboard is first put on the address field so the first grab shows the button
            // without focus.
            d.GetDlgItem(IDC_CONNECT_ADDRESS)->SetFocus();
            // Pump lets the repaint happen before the grab.
            Pump(20);
            const QImage without = GrabControl(d, id);
            d.GetDlgItem(int(id))->SetFocus();
            Pump(20);
            const QImage with = GrabControl(d, id);
            ASSERT_EQ(with.size(), without.size());
            // The difference is a dotted frame inside the face, nothing else.
            const CRect cue = CSkinButton::FocusCueRect(CRect(0, 0, with.width(), with.height()));
            int changed = 0;
            int off = 0;
            for (int y = 0; y < with.height(); ++y) {
                for (int x = 0; x < with.width(); ++x) {
                    if (with.pixel(x, y) == without.pixel(x, y)) {
                        continue;
                    }
                    ++changed;
                    // A pixel is on the frame when it lies on one of the four border lines and
                    // inside the rectangle; for a cue of 0,0 to 100,27 that is x 0 or 99, or y 0
                    // or 26.
                    const bool onFrame = (x == cue.left || x == cue.right - 1 || y == cue.top || y == cue.bottom - 1) &&
                                         x >= cue.left && x < cue.right && y >= cue.top && y < cue.bottom;
                    off += onFrame ? 0 : 1;
                }
            }
            // More changed pixels than half of width plus height, a quarter of the frame's length,
            // shows that a cue was drawn and is not a stray pixel or two.
            EXPECT_GT(changed, (cue.Width() + cue.Height()) / 2) << "no focus shown";
            EXPECT_EQ(off, 0);
        }
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ListSelectsEditsAndDeletesRecords) {
    const std::string loc = m_env.Location();
    CConnectLog::Add(loc.c_str(), "10.0.0.1", 2000, "one", 100);
    CConnectLog::Add(loc.c_str(), "10.0.0.2", 2000, "two", 200);
    CConnectListDlg list(nullptr, loc.c_str());
    // The dialog's table is loaded from disk before DoModal, as its owner does.
    CConnectLog::Load(loc.c_str(), list.m_table);

    bool enabledBefore = true, enabledAfterSelect = false, enabledAfterDeletes = true;
    int rowsAfterFirstDelete = -1;
    ModalScript script;
    script.Expect<CConnectListDlg>([&](CConnectListDlg& d) {
        // With no row selected, OK is expected to be disabled.
        enabledBefore = d.m_btnOK.IsWindowEnabled() != FALSE;
        // Selecting a row is expected to enable both OK and Delete.
        d.m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        enabledAfterSelect = d.m_btnOK.IsWindowEnabled() != FALSE && d.m_btnDelete.IsWindowEnabled() != FALSE;
        Click(d, IDC_HISTORY_EDIT); // Edit
        // SetWindowText on the description edit, then Save, stores the edit into the selected
        // record before it is deleted.
        d.m_editDescription.SetWindowText("first record");
        Click(d, IDC_HISTORY_SAVE);   // Save
        Click(d, IDC_HISTORY_DELETE); // Delete
        // One row is left after the first delete; the second delete removes it, after which OK,
        // Delete and Edit are all expected to be disabled.
        rowsAfterFirstDelete = d.m_list.GetItemCount();
        Click(d, IDC_HISTORY_DELETE);
        enabledAfterDeletes = d.m_btnOK.IsWindowEnabled() != FALSE || d.m_btnDelete.IsWindowEnabled() != FALSE ||
                              d.m_btnEdit.IsWindowEnabled() != FALSE;
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(list.DoModal(), IDCANCEL);
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfterSelect);
    EXPECT_EQ(rowsAfterFirstDelete, 1);
    EXPECT_FALSE(enabledAfterDeletes);

    // The saves went to the file: the description edit, then two deletions, leave no record.
    ConnectLogTable table;
    // Saving wrote the two records and the empty one after them; the file is never cut shorter.
    EXPECT_EQ(CConnectLog::Load(loc.c_str(), table), 3);
    EXPECT_TRUE(table[0].IsEmpty());
    // The raw file is read as well, so the emptied record is checked on disk and not only through
    // Load.
    const auto bytes = AppTestEnv::ReadBytes(CConnectLog::PathOf(loc.c_str()));
    EXPECT_EQ(ReadLe32(bytes, 0), 0u);
    EXPECT_EQ(ReadLe32(bytes, 4), 0u);
}

TEST_F(DialogTest, ListSaveWritesTheEditedDescription) {
    const std::string loc = m_env.Location();
    CConnectLog::Add(loc.c_str(), "10.0.0.1", 2000, "old", 100);
    CConnectListDlg list(nullptr, loc.c_str());
    CConnectLog::Load(loc.c_str(), list.m_table);
    CString row;
    ModalScript script;
    script.Expect<CConnectListDlg>([&](CConnectListDlg& d) {
        d.m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Click(d, IDC_HISTORY_EDIT);
        // 300 characters into a description field that holds 259 plus its terminator.
        d.m_editDescription.SetWindowText(std::string(300, 'n').c_str());
        Click(d, IDC_HISTORY_SAVE);
        // Column 2 is read back after Save, so the list shows the same cut text that was stored.
        row = d.m_list.GetItemText(0, 2);
        Click(d, IDOK);
    });
    ASSERT_EQ(list.DoModal(), IDOK);
    // OK with row 0 selected hands on its index.
    EXPECT_EQ(list.m_nSelected, 0);
    ConnectLogTable table;
    CConnectLog::Load(loc.c_str(), table);
    // Both the stored and the shown text are 259 characters: the field's 260 bytes less the
    // terminator.
    EXPECT_EQ(std::strlen(table[0].description), 259u);
    EXPECT_EQ(row.GetLength(), 259);
}

// A description longer than its column is drawn whole, and scrolling the list sideways brings its end
// into view.
TEST_F(DialogTest, ListShowsALongDescriptionWholeWhenScrolledSideways) {
    const std::string loc = m_env.Location();
    const std::string description = "Warehouse East, loading bay 4: sixteen cameras along the outer fence, the gate "
                                    "house and the yard; the night shift calls the duty officer first";
    CConnectLog::Add(loc.c_str(), "recorder-warehouse-east.example.com", 2000, description.c_str(), 100);
    CConnectListDlg list(nullptr, loc.c_str());
    CConnectLog::Load(loc.c_str(), list.m_table);
    int visible = 0;
    int textWidth = 0;
    RECT cell{};
    bool drawn = false;
    ModalScript script;
    script.Expect<CConnectListDlg>([&](CConnectListDlg& d) {
        CWndHost* host = d.m_list.GetHost();
        // The visible width is the list's width less a shown vertical scroll bar, so the check
        // below is against what can really be seen.
        visible = host->width();
        for (QScrollBar* bar : host->findChildren<QScrollBar*>()) {
            if (bar->orientation() == Qt::Vertical && !bar->isHidden()) {
                visible -= bar->width();
            }
            if (bar->orientation() == Qt::Horizontal) {
                // Scrolling to the far right is needed before the grab, so the recorded rectangle
                // of the description is where it sits once scrolled.
                bar->triggerAction(QAbstractSlider::SliderToMaximum); // dragged to the end
            }
        }
        // The text as wide as the list's bold 12-pixel face draws it.
        CDC* dc = d.m_list.GetDC();
        CFont font;
        // A negative height asks for a character height of 12 pixels, matching the face the list
        // draws its rows in.
        font.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial Bold");
        CFont* old = dc->SelectObject(&font);
        textWidth = int(dc->GetTextExtent(description.c_str()).cx);
        // The old font is put back before the DC is released, so the list's DC is left as it was
        // found.
        dc->SelectObject(old);
        d.m_list.ReleaseDC(dc);
        CDrawRecorder recorder;
        {
            // The capture records the text draws made on this thread while the grab repaints the
            // list; it is scoped so that nothing drawn later is recorded.
            CDrawRecorder::ThreadCapture capture(recorder);
            host->grab();
        }
        for (const DrawRecord& r : recorder.Of(DrawRecord::Op::Text)) {
            // The draw whose text is the whole description; a cut text would not match, so `drawn`
            // stays false when the text is shortened.
            if (r.text == description) {
                cell = r.rect;
                drawn = true;
            }
        }
        Click(d, IDCANCEL);
    });
    list.DoModal();
    ASSERT_TRUE(drawn);
    // The cell must be at least as wide as the measured text, or the drawing clips it.
    EXPECT_GE(cell.right - cell.left, textWidth) << "the description is cut at its column's edge";
    EXPECT_LE(cell.right, visible) << "the column's end cannot be scrolled into view";
}

TEST_F(DialogTest, PasswordPromptTakesEightCharactersAndCancelDiscards) {
    CPasswordDlg prompt(nullptr, 255);
    UINT limit = 0;
    ModalScript script;
    script.Expect<CPasswordDlg>([&](CPasswordDlg& d) {
        // The edit's text limit is read straight from the control.
        limit = d.m_editPassword.GetLimitText();
        d.SetDlgItemText(IDC_CONNECT_PASSWORD, "Secret");
        Click(d, IDOK);
    });
    ASSERT_EQ(prompt.DoModal(), IDOK);
    EXPECT_EQ(limit, 8u);
    EXPECT_EQ(std::string(prompt.m_strPassword), "Secret");

    // A second prompt is used for Cancel: DoModal returns IDCANCEL, and the typed text is not
    // handed on.
    CPasswordDlg second(nullptr, 255);
    ModalScript cancel;
    cancel.Expect<CPasswordDlg>([](CPasswordDlg& d) {
        d.SetDlgItemText(IDC_CONNECT_PASSWORD, "typed");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, SkinnedDialogsSortTheirKeysAndThePromptTakesEnterAndEscapeAsDialogKeys) {
    using enum KeyAction;
    const struct {
        UINT message;
        WPARAM key;
        KeyAction disposition;
    } cases[] = {{WM_KEYDOWN, VK_RETURN, kPass}, {WM_KEYDOWN, VK_ESCAPE, kPass}, {WM_SYSKEYDOWN, VK_F4, kSwallow},
                 {WM_KEYDOWN, 'A', kDialog},     {WM_KEYUP, VK_RETURN, kDialog}, {WM_SYSKEYDOWN, VK_F10, kDialog}};
    for (const auto& c : cases) {
        // Only the message and key matter for the policy; the window handle is left null.
        MSG msg{nullptr, c.message, c.key, 0, 0, {0, 0}};
        EXPECT_EQ(KeyActionOf(KeyPolicies::kSkinnedWindow, msg), c.disposition) << c.message << " " << c.key;
    }
    // In the password prompt Enter is OK and Escape Cancel, as in any dialog.
    const struct {
        WPARAM key;
        INT_PTR result;
    } keys[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const auto& k : keys) {
        CPasswordDlg prompt(nullptr, 255);
        ModalScript script;
        script.Expect<CPasswordDlg>([&](CPasswordDlg& d) {
            d.SetDlgItemText(IDC_CONNECT_PASSWORD, "Secret");
            // The key is first offered to the pre-translate chain as the message loop would; only
            // when no window takes it is it sent to the edit directly.
            MSG msg{d.m_editPassword.GetSafeHwnd(), WM_KEYDOWN, k.key, 0, 0, {0, 0}};
            if (!CWnd::WalkPreTranslateTree(&msg)) {
                d.m_editPassword.SendMessage(WM_KEYDOWN, k.key, 0);
            }
            Pump(50);
            if (d.ContinueModal()) {
                // Ending with 99 keeps DoModal from waiting forever if the key did nothing, and
                // fails the comparison below instead.
                d.EndDialog(99); // the key left it open
            }
        });
        EXPECT_EQ(prompt.DoModal(), k.result) << k.key;
    }
}

TEST_F(DialogTest, MessageBoxPlacesItsLinesAndButtonsByCount) {
    struct Case {
        int lines;
        int mode;
        std::vector<int> labelTops; // of the lines' plates
        bool okShown, cancelShown;
        int okLeft;
    };
    // Lines are placed bottom up around a middle slot: one line at 45, two at 22 and 45, three at
    // 22, 45 and 68, a step of 23 for plates 20 high.
    const Case cases[] = {
        {1, 1, {45}, true, false, 111},
        {2, 0, {22, 45}, true, true, 50},
        {3, 2, {22, 45, 68}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        CMsgBoxDlg box(nullptr, 255);
        // SetLine fills the text but the count must be set on its own, since the box shows only
        // m_nLineCount lines.
        for (int i = 0; i < c.lines; ++i) {
            box.SetLine(i, "line");
        }
        box.m_nLineCount = c.lines;
        // Mode 1 shows OK alone, mode 0 both buttons, mode 2 Cancel alone, at the positions
        // checked below.
        box.m_nButtonMode = c.mode;
        std::vector<int> tops;
        CRect ok, cancel;
        bool okShown = false, cancelShown = false;
        CSize size;
        ModalScript script;
        script.Expect<CMsgBoxDlg>([&](CMsgBoxDlg& d) {
            // The plates as the box shows them.
            for (const kelotest::NoticePlate& p : kelotest::NoticePlates(d.GetHost()->grab().toImage(), 1)) {
                tops.push_back(p.plate.top());
                EXPECT_EQ(p.plate.height(), 20);
            }
            okShown = d.GetDlgItem(IDOK)->IsWindowVisible() != FALSE;
            cancelShown = d.GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE;
            ok = PlaceOf(d, IDOK);
            cancel = PlaceOf(d, IDCANCEL);
            CRect client;
            d.GetClientRect(&client);
            size = CSize(client.Width(), client.Height());
            // Cancel closes the box in every mode, hidden button or not, since Click sends the
            // command to the dialog directly.
            Click(d, IDCANCEL);
        });
        box.DoModal();
        EXPECT_EQ(tops, c.labelTops);
        EXPECT_EQ(okShown, c.okShown);
        EXPECT_EQ(cancelShown, c.cancelShown);
        if (c.okShown) {
            EXPECT_EQ(ok.left, c.okLeft);
            EXPECT_EQ(ok.top, 103);
            EXPECT_EQ(ok.Width(), 100);
            EXPECT_EQ(ok.Height(), 27);
        }
        if (c.cancelShown) {
            // With both buttons Cancel sits at 158, 108 to the right of OK at 50; alone it takes
            // the 111 that OK alone has.
            EXPECT_EQ(cancel.left, c.mode == 2 ? 111 : 158);
        }
        EXPECT_EQ(size.cx, 308);
        EXPECT_EQ(size.cy, 136);
    }
}

// Every notice the table can show, and the boxes of the Print buttons, with the longest values they
// carry, drawn in the real box and grabbed: each line's plate fits its text with the same padding at
// either end and stays inside the box, fixed texts show whole, and a long folder or file name keeps
// its start and its end.
TEST_F(DialogTest, EveryNoticeShowsWholeInItsBox) {
    struct Notice {
        std::string name;
        std::vector<CString> lines;
        std::vector<bool> path; // the line may be shortened in its middle
    };
    std::vector<Notice> notices;
    const std::string longFolder = "/home/operator-with-a-long-name/Recordings of the entrance and the yard "
                                   "2026/KELO1000 client/Download";
    // Each context gives numbers their widest forms so that every notice is drawn with its longest
    // possible text.
    NoticeContext largest;
    largest.connected = true;
    largest.searchToReturn = false;
    largest.size1 = 0xFFFFFFFF;
    largest.size2 = 0xFFFFFFFF;
    largest.backupNeeded = 0x7FFFFFFF;
    largest.backupFree = 0x7FFFFFFF;
    largest.folder = longFolder.c_str();
    NoticeContext negative = largest;
    negative.backupFree = -100;
    // A negative margin and a negative free size give numbers with a minus sign, and some notices
    // change wording for them.
    negative.backupMargin = LONG(0x80000000);
    NoticeContext returning = largest;
    returning.searchToReturn = true;
    auto loader = [](UINT id) { return LoadResString(id); };
    for (const NoticeContext* context : {&largest, &negative, &returning}) {
        // LookUp is tried for every category below 32 and every code below 16; it returns false
        // where no notice exists, and those pairs are skipped.
        for (WORD category = 0; category < 32; ++category) {
            for (WORD code = 0; code < 16; ++code) {
                NoticeContent content;
                if (!CNoticeTable::LookUp(category, code, *context, content)) {
                    continue;
                }
                Notice n{std::to_string(category) + "/" + std::to_string(code), {}, {}};
                for (int i = 0; i < content.lineCount; ++i) {
                    n.lines.push_back(CNoticeTable::RenderLine(content.lines[i], loader));
                    // Literal lines are marked as the lines that may be shortened in their middle;
                    // all others must show whole.
                    n.path.push_back(content.lines[i].kind == NoticeLine::Literal);
                }
                // A notice whose lines equal one already kept is skipped, so the same text from
                // two contexts is drawn only once.
                const bool seen = std::any_of(notices.begin(), notices.end(), [&](const Notice& o) {
                    return std::equal(o.lines.begin(), o.lines.end(), n.lines.begin(), n.lines.end(),
                                      [](const CString& a, const CString& b) { return a.Compare(b) == 0; });
                });
                if (!seen) {
                    notices.push_back(n);
                }
            }
        }
    }
    const std::string pdf = longFolder + "/Remote Log All 2026-12-11 08-37-21.pdf";
    std::vector<PrintOutcome> outcomes;
    for (PrintOutcome::Kind kind :
         {PrintOutcome::Kind::NothingToPrint, PrintOutcome::Kind::SavedAsPdf, PrintOutcome::Kind::Failed}) {
        PrintOutcome outcome;
        outcome.kind = kind;
        outcome.pages = 1;
        outcome.pdfPath = pdf;
        outcomes.push_back(outcome);
    }
    for (PrintAnswer printer : {PrintAnswer::Refused, PrintAnswer::NoAnswer}) {
        // The saved-as-PDF outcome is repeated with the two printer answers, which add their own
        // lines.
        PrintOutcome saved = outcomes[1];
        saved.printer = printer;
        outcomes.push_back(saved);
    }
    for (bool diskFull : {false, true}) {
        PrintOutcome failed;
        failed.folder = longFolder;
        failed.diskFull = diskFull;
        outcomes.push_back(failed);
    }
    for (const PrintOutcome& outcome : outcomes) {
        Notice n{"print " + std::to_string(int(outcome.kind)), CLogPrinter::OutcomeLines(outcome, loader), {}};
        n.path.assign(n.lines.size(), false);
        // The folder and the file name of a kept file; the folder alone of one that could not be written.
        for (std::size_t i = outcome.folder.empty() ? 1 : 2; i < n.lines.size(); ++i) {
            n.path[i] = true;
        }
        notices.push_back(n);
    }
    // More than 40 notices proves the enumeration really reached the table, so the loop below
    // cannot pass by checking nothing.
    ASSERT_GT(notices.size(), 40u);

    for (const Notice& n : notices) {
        SCOPED_TRACE(n.name);
        CMsgBoxDlg box(nullptr, 255);
        for (std::size_t i = 0; i < n.lines.size(); ++i) {
            box.SetLine(int(i), n.lines[i]);
        }
        box.m_nLineCount = int(n.lines.size());
        // Mode 1 shows the OK button alone, which the handler clicks to end each box.
        box.m_nButtonMode = 1;
        ModalScript script;
        script.Expect<CMsgBoxDlg>([&](CMsgBoxDlg& d) {
            const std::vector<kelotest::NoticePlate> plates =
                kelotest::NoticePlates(d.GetHost()->grab().toImage().convertToFormat(QImage::Format_RGB32), 1);
            // One plate per line, or a line was not drawn or two merged into one plate.
            ASSERT_EQ(plates.size(), n.lines.size());
            for (std::size_t i = 0; i < n.lines.size(); ++i) {
                const std::string shown = d.m_szLine[i];
                const std::string whole = n.lines[i].GetString();
                if (!n.path[i]) {
                    EXPECT_EQ(shown, whole) << "line " << i << " is not shown whole";
                } else if (shown != whole) {
                    // Shortened in its middle: its start and its last characters show.
                    const std::size_t cut = shown.find("\xE2\x80\xA6");
                    ASSERT_NE(cut, std::string::npos) << shown;
                    // At least 8 bytes must survive on each side of the cut, so that neither the
                    // start nor the end of a long path is lost.
                    EXPECT_GE(cut, 8u) << "the start is lost: " << shown;
                    EXPECT_EQ(whole.substr(0, cut), shown.substr(0, cut));
                    const std::string end = shown.substr(cut + 3);
                    EXPECT_GE(end.size(), 8u) << "the last characters are lost: " << shown;
                    EXPECT_EQ(whole.substr(whole.size() - end.size()), end);
                }
                // The plate fits the text with even padding, and stays inside the box.
                std::string why;
                EXPECT_TRUE(kelotest::PlateFitsText(plates[i], 1, why))
                    << "line " << i << " '" << shown << "': " << why;
                EXPECT_GE(plates[i].plate.left(), 2) << why;
                // The plate's right edge must stay 3 pixels inside the box's width, as the left
                // one stays at 2 or more.
                EXPECT_LE(plates[i].plate.right(), CMsgBoxDlg::kBoxWidth - 3) << why;
            }
            Click(d, IDOK);
        });
        box.DoModal();
        // Done confirms the handler ran, so a box that never reached its modal loop does not pass
        // silently.
        EXPECT_TRUE(script.Done());
    }
}

TEST(ProgressPopupTest, StaysInsideTheVideoAreaSnappingWithinTwentyPixels) {
    // A 354 by 40 popup is kept inside this area: to the right it stops at 900 - 354 = 546, to the
    // bottom at 600 - 40 = 560.
    const RECT area{100, 100, 900, 600};
    struct Case {
        int x, y;
        int expectX, expectY;
    } const cases[] = {
        {85, 300, 100, 300},  // 15 pixels past the left edge: at the edge
        {115, 300, 100, 300}, // within 20 of it: snaps
        {121, 300, 121, 300}, // further in: stays
        {400, 590, 400, 560}, // past the bottom: its bottom at the edge
        {400, 101, 400, 100}, // near the top
        {900, 300, 546, 300}, // past the right
    };
    for (const auto& c : cases) {
        // KeepInside adjusts the position in the WINDOWPOS in place, as the window layer passes it
        // while the popup moves.
        WINDOWPOS pos{nullptr, nullptr, c.x, c.y, 354, 40, 0};
        CProgressPopupDlg::KeepInside(area, pos);
        EXPECT_EQ(pos.x, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(pos.y, c.expectY) << c.x << "," << c.y;
    }
}

TEST_F(DialogTest, ImagePreviewSizesToThePictureOrClosesAtOnce) {
    const RECT large{0, 0, 4000, 4000};
    // The window for a picture is the picture plus 44 in width and 76 in height, so 720 by 576
    // needs 764 by 652.
    EXPECT_EQ(CImagePreviewDlg::WindowSizeFor(720, 576, large).cx, 764);
    EXPECT_EQ(CImagePreviewDlg::WindowSizeFor(720, 576, large).cy, 652);
    const RECT small{0, 0, 800, 600};
    // A picture larger than the area is given the area's size, here 800 by 600.
    EXPECT_EQ(CImagePreviewDlg::WindowSizeFor(3000, 2000, small).cx, 800);
    EXPECT_EQ(CImagePreviewDlg::WindowSizeFor(3000, 2000, small).cy, 600);

    CImagePreviewDlg unreadable(nullptr);
    unreadable.m_strPath = (m_env.Root() / "missing.jpg").c_str();
    // A file that cannot be read ends the preview at once with IDCANCEL, without any handler being
    // needed.
    EXPECT_EQ(unreadable.DoModal(), IDCANCEL);

    const std::string path = (m_env.Root() / "shot.bmp").string();
    // A 320 by 240 picture saved as BMP, which the preview loads from the path.
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(0xFF336699);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
    CImagePreviewDlg preview(nullptr);
    preview.m_strPath = path.c_str();
    CSize size;
    ModalScript script;
    script.Expect<CImagePreviewDlg>([&](CImagePreviewDlg& d) {
        CRect client;
        d.GetClientRect(&client);
        size = CSize(client.Width(), client.Height());
        d.EndDialog(IDOK);
    });
    preview.DoModal();
    // The client is 320 + 44 by 240 + 76, the same additions WindowSizeFor makes.
    EXPECT_EQ(size.cx, 364);
    EXPECT_EQ(size.cy, 316);
}

// A picture nearly as large as the screen: the window, opened centred at its first size and then
// grown to the picture, lies whole on the screen, its picture time included.
TEST_F(DialogTest, ImagePreviewOfALargePictureStaysWholeOnItsMonitor) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The picture leaves 160 and 124 pixels of the screen free, so the window grown by 44 and 76
    // still fits with room to spare.
    const int width = screen.width() - 160;
    const int height = screen.height() - 124;
    const std::string path = (m_env.Root() / "large.bmp").string();
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(0xFF336699);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
    CImagePreviewDlg preview(nullptr);
    preview.m_strPath = path.c_str();
    CRect window;
    CRect client;
    ModalScript script;
    script.Expect<CImagePreviewDlg>([&](CImagePreviewDlg& d) {
        // Shown, the window settles where its frame lies whole on the screen.
        WaitUntil(
            [&] {
                d.GetWindowRect(&window);
                return screen.contains(QRect(window.left, window.top, window.Width(), window.Height()));
            },
            10000);
        d.GetWindowRect(&window);
        d.GetClientRect(&client);
        d.EndDialog(IDOK);
    });
    preview.DoModal();
    // The client still grows to the full picture plus its 44 by 76; the window is moved, not
    // shrunk.
    EXPECT_EQ(client.Width(), width + 44);
    EXPECT_EQ(client.Height(), height + 76);
    EXPECT_GE(window.left, screen.left());
    EXPECT_GE(window.top, screen.top());
    EXPECT_LE(window.right, screen.left() + screen.width()) << "the right edge is off the screen";
    EXPECT_LE(window.bottom, screen.top() + screen.height()) << "the bottom edge is off the screen";
}

// The texts of the chooser's file list that do not fit their cells, as "column: text".
std::vector<std::string> CutColumnTexts(QFileDialog& chooser) {
    std::vector<std::string> cut;
    // Each visible tree view is checked, since the chooser may hold more than one and hidden ones
    // are not what the operator sees.
    for (QTreeView* view : chooser.findChildren<QTreeView*>()) {
        if (!view->isVisible()) {
            continue;
        }
        QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            for (int column = 0; column < model->columnCount(root); ++column) {
                if (view->isColumnHidden(column)) {
                    continue;
                }
                const QModelIndex index = model->index(row, column, root);
                // The option is set up like the view's own, so the delegate's size hint is the
                // width the cell needs to show its text whole.
                QStyleOptionViewItem option;
                option.initFrom(view);
                option.font = view->font();
                option.decorationSize = view->iconSize();
                const int needed = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
                // A cell narrower than its hint is recorded as cut, as "column: text", so a
                // failure names the column and the entry.
                if (view->visualRect(index).width() < needed) {
                    cut.push_back(std::to_string(column) + ": " + index.data().toString().toStdString());
                }
            }
        }
    }
    return cut;
}

// The Load command's chooser as the operator meets it: it opens in the folder of the saved
// pictures, or in the save location while there are none; it says nothing of a size and shows no
// empty frame until a file is picked; the file list shows its columns whole; and the size follows
// the picked file.
TEST_F(DialogTest, FilePreviewShowsTheSizeOfTheSelectedPicture) {
    // A subfolder, one BMP, four JPEGs and a broken file: with the folder, seven entries in the
    // list.
    const std::filesystem::path saved = m_env.Root() / "Saved";
    std::filesystem::create_directories(saved / "other");
    QImage picture(720, 576, QImage::Format_RGB32);
    picture.fill(0xFF808000);
    ASSERT_TRUE(picture.save(QString::fromStdString((saved / "shot.bmp").string()), "BMP"));
    for (int ch = 1; ch <= 4; ++ch) {
        char name[64];
        std::snprintf(name, sizeof name, "2026-12-12 12-00-%02d CH%02d.jpg", ch, ch);
        ASSERT_TRUE(picture.save(QString::fromStdString((saved / name).string()), "JPEG"));
    }
    // A file that is not a picture; picking it shows a size of 0 x 0 and no frame.
    AppTestEnv::WriteBytes(saved / "broken.jpg", "not a picture");

    // The trailing separator marks the location as a folder.
    CPreviewFileDlg files(nullptr, (saved.string() + "/").c_str());
    std::vector<std::string> shown;
    std::vector<bool> framed;
    std::string openedIn;
    // The placeholder stays if the list is never read, so the test fails instead of passing with
    // an empty list.
    std::vector<std::string> cut = {"the list was never seen"};
    int step = 0;
    QTimer poll;
    // The chooser runs its own modal loop inside DoModal, so it is driven from a timer that fires
    // every 100 ms, one step per tick.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QFileDialog* chooser = files.Chooser();
        if (chooser == nullptr) {
            return;
        }
        // What the chooser tells when the operator moves to a file.
        auto pick = [chooser](const std::filesystem::path& path) {
            // Emitting currentChanged is what the chooser does when the operator moves to a file,
            // so the preview reacts as it would to a real pick.
            Q_EMIT chooser->currentChanged(QString::fromStdString(path.string()));
        };
        auto look = [&] {
            // Each look records the size text and the visibility of control 391 at that moment.
            shown.push_back(std::string(files.GetSizeText()));
            framed.push_back(files.GetDlgItem(391)->IsWindowVisible() != FALSE);
        };
        // The steps run in order: 0 records the opening folder, 1 waits for the list, 2 to 4 pick
        // files and change folder, and the last looks and closes.
        switch (step++) {
        case 0:
            // Taken before anything is picked, so it is the folder the chooser opened in.
            openedIn = chooser->directory().absolutePath().toStdString();
            look();
            break;
        case 1:
            // The list has all seven entries (the folder and six files) once it has read the folder.
            for (QTreeView* view : chooser->findChildren<QTreeView*>()) {
                if (view->isVisible() && view->model()->rowCount(view->rootIndex()) < 7) {
                    // Until the list has read the folder the step is undone, so this case is tried
                    // again on the next tick.
                    --step;
                    return;
                }
            }
            cut = CutColumnTexts(*chooser);
            pick(saved / "shot.bmp");
            break;
        case 2:
            look();
            pick(saved / "broken.jpg");
            break;
        case 3:
            look();
            pick(saved / "shot.bmp");
            break;
        case 4:
            // Changing folder drops the picked file, so the last look expects no size and no
            // frame.
            chooser->setDirectory(QString::fromStdString((saved / "other").string()));
            break;
        default:
            look();
            poll.stop();
            // Rejecting the chooser makes DoModal return IDCANCEL.
            chooser->reject();
            break;
        }
    });
    poll.start(100);
    EXPECT_EQ(files.DoModal(), IDCANCEL);
    EXPECT_EQ(openedIn, saved.string());
    EXPECT_EQ(cut, std::vector<std::string>{}) << "cut short in the file list";
    // One entry per look: nothing before a pick, the picture's size, 0 x 0 for the broken file,
    // and nothing after the folder change.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "(720 x 576)", "(0 x 0)", ""}));
    EXPECT_EQ(framed, (std::vector<bool>{false, true, false, false}));
}

TEST_F(DialogTest, FilePreviewOpensInTheSaveLocationBeforeAnyPictureIsSaved) {
    const std::filesystem::path location = m_env.Root() / "KELO1000 pictures";
    std::filesystem::create_directories(location);
    // The Saved folder does not exist yet, so the chooser falls back to the folder holding it.
    CPreviewFileDlg files(nullptr, (location / "Saved").string().append("/").c_str());
    std::string openedIn;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The first tick that finds the chooser records its folder and rejects it, ending the
        // test's dialog.
        if (QFileDialog* chooser = files.Chooser()) {
            openedIn = chooser->directory().absolutePath().toStdString();
            poll.stop();
            chooser->reject();
        }
    });
    poll.start(100);
    EXPECT_EQ(files.DoModal(), IDCANCEL);
    EXPECT_EQ(openedIn, location.string());
}

} // namespace

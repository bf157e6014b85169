// The connect dialog as the operator fills it in the program: by keyboard, from the history list and
// with a mistyped address, against the simulator or a bare listener. What is checked is what the
// operator sees (the notice read whole from its box, the fields) and where the connection went (the
// simulator's login, the listener, the history file).
#include "app/AddressResolver.h"
#include "app/ConnectListDlg.h"
#include "app/ConnectLog.h"
#include "app/LocalSettings.h"
#include "platform/window/Edit.h"
#include "platform/window/WndHost.h"
#include "res/ControlIds.h"
#include "tests/operator/LiveFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace livetest;

namespace {

// A listener on the loopback address that counts the connections made to it.
class CountingListener {
public:
    CountingListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 8) != 0) {
            return;
        }
        socklen_t length = sizeof address;
        if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~CountingListener() {
        for (int fd : m_accepted) {
            ::close(fd);
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CountingListener(const CountingListener&) = delete;
    CountingListener& operator=(const CountingListener&) = delete;
    int Port() const { return m_port; }
    // Connections made so far (each completed by the system, whether or not anyone read it).
    int Accepted() {
        for (int fd = ::accept(m_fd, nullptr, nullptr); fd >= 0; fd = ::accept(m_fd, nullptr, nullptr)) {
            m_accepted.push_back(fd);
        }
        return int(m_accepted.size());
    }

private:
    int m_fd = -1;
    int m_port = 0;
    std::vector<int> m_accepted;
};

// A key pressed and released where the keyboard is, as the window layer receives it.
void PressKey(int key, const QString& text = {}) {
    QPointer<QWidget> target = QApplication::focusWidget();
    if (target == nullptr) {
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    if (target != nullptr) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    }
}

void TypeText(const QString& text) {
    for (const QChar c : text) {
        PressKey(c.toUpper().unicode(), QString(c));
    }
}

int FocusId() {
    CWnd* focus = CWnd::GetFocus();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

std::string FieldText(const CWnd& dialog, UINT id) {
    CString text;
    dialog.GetDlgItemText(int(id), text);
    return text.Str();
}

class ConnectDialogOperatorTest : public LiveFixture {
protected:
    // The main window, its connect dialog handed to `fill` as soon as it shows.
    void OpenWithDialog(const std::function<void(CConnectDlg&)>& fill) {
        main = std::make_unique<CClientDlg>(MakeStandardParts([this] { return main.get(); }));
        main->SetClientTiming(clientTiming);
        ModalScript script;
        script.Expect<CConnectDlg>([fill](CConnectDlg& d) {
            QApplication::setActiveWindow(d.GetHost());
            WaitUntil([] { return CWnd::GetFocus() != nullptr; }, 30000);
            fill(d);
        });
        ASSERT_TRUE(main->Create(CClientDlg::IDD));
        ASSERT_TRUE(script.Done());
        // A connect dialog the program opens again later (after a refused login) is cancelled, so
        // that a test that goes wrong ends instead of waiting on it.
        m_later = std::make_unique<QTimer>();
        QObject::connect(m_later.get(), &QTimer::timeout, [this] {
            if (CConnectDlg* again = FindModal<CConnectDlg>()) {
                ++reopened;
                again->EndDialog(IDCANCEL);
            }
        });
        m_later->start(20);
    }
    int reopened = 0;
    void TearDown() override {
        m_later.reset();
        LiveFixture::TearDown();
    }
    // Logged in with live view running, or told why not (a notice box).
    bool LoggedInOrTold() {
        return WaitUntil([&] { return (main->IsConnected() && main->GetClient()->IsLive()) || !boxTexts.empty(); },
                         120000);
    }
    // Nothing reached the listener, the history or the settings. Whatever the dialog's answer
    // started has been handled first: had it connected, the listener would see the connection.
    void ExpectNothingConnected(CountingListener& listener) {
        ASSERT_TRUE(Drain(*main));
        if (main->GetClient() != nullptr) {
            WaitUntil([&] { return listener.Accepted() > 0; }, 60000);
        }
        EXPECT_EQ(main->GetClient(), nullptr);
        EXPECT_EQ(listener.Accepted(), 0);
        EXPECT_TRUE(History().empty());
        EXPECT_FALSE(ServerSetting::Load().hasAddress);
    }
    // The history as the next connect dialog reads it.
    std::vector<std::pair<std::string, DWORD>> History() const {
        ConnectLogTable table;
        CConnectLog::Load(main->GetLocation(), table);
        std::vector<std::pair<std::string, DWORD>> records;
        for (const ConnectLogRecord& r : table) {
            if (!r.IsEmpty()) {
                records.emplace_back(r.address, DWORD(r.port));
            }
        }
        return records;
    }

private:
    std::unique_ptr<QTimer> m_later;
};

} // namespace

// A fresh install (default-port mode, the button reads "Modify"): the recorder is picked from the
// history and the dialog shows its port; OK connects there, and the history keeps that one record.
TEST_F(ConnectDialogOperatorTest, AConnectionPickedFromTheHistoryGoesToThePortTheDialogShows) {
    ASSERT_TRUE(sim.Start(SixteenChannels()));
    const DWORD port = DWORD(sim.Port());
    ASSERT_NE(port, kDefaultRecorderPort);
    AnswerBoxes();
    bool defaultPortAtStart = false;
    std::string shownPort;
    ModalScript pick;
    ASSERT_NO_FATAL_FAILURE(OpenWithDialog([&](CConnectDlg& d) {
        defaultPortAtStart = d.GetDlgItem(IDC_CONNECT_MODIFY)->IsWindowVisible() != FALSE &&
                             d.GetDlgItem(IDC_CONNECT_PORT)->IsWindowEnabled() == FALSE;
        // Yesterday's connection to this recorder.
        CConnectLog::Add(d.m_strLocation, "127.0.0.1", port, "Warehouse gate", DWORD(std::time(nullptr)) - 86400);
        pick.Expect<CConnectListDlg>([](CConnectListDlg& list) {
            list.m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            Press(list, IDOK);
        });
        MouseClick(*d.GetDlgItem(IDC_CONNECT_HISTORY));
        shownPort = FieldText(d, IDC_CONNECT_PORT);
        d.SetDlgItemText(IDC_CONNECT_USER_ID, "admin");
        d.SetDlgItemText(IDC_CONNECT_PASSWORD, "1234");
        Press(d, IDOK);
    }));
    ASSERT_TRUE(pick.Done());
    EXPECT_TRUE(defaultPortAtStart);
    EXPECT_EQ(shownPort, std::to_string(port));
    ASSERT_TRUE(LoggedInOrTold()) << "neither logged in nor told";
    EXPECT_TRUE(boxTexts.empty()) << boxTexts.front().front();
    EXPECT_TRUE(main->IsConnected());
    EXPECT_TRUE(SimSaw("recv HELLO"));
    const std::vector<std::pair<std::string, DWORD>> expected = {{"127.0.0.1", port}};
    EXPECT_EQ(History(), expected);
}

// Everything typed, nothing clicked: the last server's address is there, Tab walks the fields in the
// order they are filled, and Enter on the focused OK connects with what was typed.
TEST_F(ConnectDialogOperatorTest, TheDialogIsFilledAndConfirmedByKeyboardAlone) {
    ASSERT_TRUE(sim.Start(SixteenChannels()));
    const DWORD port = DWORD(sim.Port());
    ServerSetting::Save("127.0.0.1", port);
    AnswerBoxes();
    const std::vector<int> expected = {IDC_CONNECT_ADDRESS,  IDC_CONNECT_PORT,        IDC_CONNECT_USER_ID,
                                       IDC_CONNECT_PASSWORD, IDC_CONNECT_DESCRIPTION, IDOK};
    std::vector<int> walked;
    ASSERT_NO_FATAL_FAILURE(OpenWithDialog([&](CConnectDlg& d) {
        walked.push_back(FocusId());
        const QString typed[] = {"", "", "admin", "1234", "Warehouse gate"}; // address, port: as remembered
        for (const QString& text : typed) {
            TypeText(text);
            PressKey(Qt::Key_Tab);
            walked.push_back(FocusId());
        }
        if (walked != expected) {
            Press(d, IDCANCEL); // the keys went elsewhere: what Enter would do there is not this test's
            return;
        }
        PressKey(Qt::Key_Return);
    }));
    ASSERT_EQ(walked, expected);
    ASSERT_TRUE(LoggedInOrTold()) << "neither logged in nor told";
    EXPECT_TRUE(boxTexts.empty()) << boxTexts.front().front();
    EXPECT_TRUE(main->IsConnected());
    ConnectLogTable table;
    ASSERT_EQ(CConnectLog::Load(main->GetLocation(), table), 1);
    EXPECT_STREQ(table[0].description, "Warehouse gate");
}

// 383 keeps 127 in its low byte: read octet by octet it would reach the listener on this machine.
// It is refused with a notice over the dialog and nothing connects.
TEST_F(ConnectDialogOperatorTest, AnAddressPartAbove255IsRefusedAndNothingConnects) {
    CountingListener listener;
    ASSERT_GT(listener.Port(), 0);
    AnswerBoxes();
    bool openAfterOk = false;
    int focusAfterBox = 0;
    bool addressSelected = false;
    ASSERT_NO_FATAL_FAILURE(OpenWithDialog([&](CConnectDlg& d) {
        TypeText("383.0.0.1");
        Press(d, IDC_CONNECT_MODIFY);
        TypeText(QString::number(listener.Port()));
        PressKey(Qt::Key_Tab);
        TypeText("admin");
        PressKey(Qt::Key_Tab);
        TypeText("1234");
        Press(d, IDOK);
        openAfterOk = d.ContinueModal() != FALSE;
        // The dialog's keyboard is back on the address, all of it selected to be typed again (the
        // window the keyboard returns to once the box is gone is the desktop's to choose).
        const CWndHost* focused = CWndHost::Enclosing(d.GetHost()->focusWidget());
        focusAfterBox = focused != nullptr ? CWnd::FromHandle(focused->Handle())->GetDlgCtrlID() : 0;
        int start = -1;
        int end = -1;
        static_cast<CEdit*>(d.GetDlgItem(IDC_CONNECT_ADDRESS))->GetSel(start, end);
        addressSelected = start == 0 && end == 9;
        if (openAfterOk) {
            Press(d, IDCANCEL);
        }
    }));
    EXPECT_TRUE(openAfterOk) << "the dialog connected";
    const std::vector<std::vector<std::string>> told = {
        {"Not an IP address:", "383.0.0.1", "Each part is a number from 0 to 255."}};
    EXPECT_EQ(boxTexts, told);
    EXPECT_EQ(focusAfterBox, int(IDC_CONNECT_ADDRESS));
    EXPECT_TRUE(addressSelected);
    ExpectNothingConnected(listener);
}

namespace {

// What the operator typed that is no recorder's address, user or port, and the notice that refuses it.
struct Refusal {
    const char* name;
    QString address;
    QString port; // empty: the listener's
    QString userId;
    std::vector<std::string> told;
};

void PrintTo(const Refusal& refusal, std::ostream* os) {
    *os << refusal.name;
}

class ConnectDialogRefusalTest : public ConnectDialogOperatorTest, public ::testing::WithParamInterface<Refusal> {};

const Refusal kRefusals[] = {
    // Three parts: the system's resolver reads them as 127.0.0.1, this machine's listener.
    {"ThreeParts",
     "127.0.1",
     "",
     "admin",
     {"Not an IP address:", "127.0.1", "Four numbers from 0 to 255, with dots between."}},
    {"HexadecimalPart",
     "0x7f.0.0.1",
     "",
     "admin",
     {"Not an IP address:", "0x7f.0.0.1", "Four numbers from 0 to 255, with dots between."}},
    {"AllZero",
     "0.0.0.0",
     "",
     "admin",
     {"Not an IP address:", "0.0.0.0", "Four numbers from 0 to 255, with dots between."}},
    {"EmptyAddress", "", "", "admin", {"No IP address was typed.", "Four numbers from 0 to 255, with dots between."}},
    {"EmptyUserId", "127.0.0.1", "", "", {"No user ID was typed.", "Type the user ID of an account on the recorder."}},
    {"PortZero", "127.0.0.1", "0", "admin", {"Not a port number:", "0", "A port is a number from 1 to 65534."}},
};

} // namespace

// Each is refused over the dialog with a notice that says what is wrong and what an answer looks
// like; the dialog stays open and nothing reaches the recorder, the history or the settings.
TEST_P(ConnectDialogRefusalTest, WhatIsNoAddressUserOrPortIsRefusedAndNothingConnects) {
    const Refusal& refusal = GetParam();
    CountingListener listener;
    ASSERT_GT(listener.Port(), 0);
    AnswerBoxes();
    bool openAfterOk = false;
    ASSERT_NO_FATAL_FAILURE(OpenWithDialog([&](CConnectDlg& d) {
        TypeText(refusal.address);
        Press(d, IDC_CONNECT_MODIFY);
        TypeText(refusal.port.isEmpty() ? QString::number(listener.Port()) : refusal.port);
        PressKey(Qt::Key_Tab);
        TypeText(refusal.userId);
        PressKey(Qt::Key_Tab);
        TypeText("1234");
        Press(d, IDOK);
        openAfterOk = d.ContinueModal() != FALSE;
        if (openAfterOk) {
            Press(d, IDCANCEL);
        }
    }));
    EXPECT_TRUE(openAfterOk) << "the dialog connected";
    const std::vector<std::vector<std::string>> told = {refusal.told};
    EXPECT_EQ(boxTexts, told);
    ExpectNothingConnected(listener);
}

INSTANTIATE_TEST_SUITE_P(Typed, ConnectDialogRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

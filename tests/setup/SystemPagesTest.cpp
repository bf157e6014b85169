// The system general page (language, date format, video standard, recorder ID) and the accounts
// page: what they show of the record and recorder, what each choice writes, and who may change what.

#include "SetupTestSupport.h"

#include "platform/window/WndHost.h"
#include "protocol/InfoBlocks.h"
#include "res/DialogIds.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "setup/AccountRules.h"
#include "setup/DeinterlaceDlg.h"
#include "setup/SetupListPopupDlg.h"
#include "setup/SetupSliderPopupDlg.h"
#include "setup/SetupText.h"
#include "setup/SysGeneralDlg.h"
#include "setup/UserSetupDlg.h"
#include "setup/VideoStandardChange.h"

#include <QLineEdit>
#include <QRegularExpression>

using namespace setuptest;

namespace {

using ByteMap = std::map<std::size_t, int>;

// ---- system general

class SysGeneralPage : public FrameFixture {
protected:
    // SetUp runs before each test body, so these values are in place when OpenPage opens the
    // frame; a test may overwrite them before calling OpenPage.
    void SetUp() override {
        db.date_format = 1;
        db.video_standard = 1;
        db.recorder_id = 42;
        db.language = 2;
        db.resolution = 1;
    }
    // With withClient false the frame has no client, so the page sees no recorder facts.
    CSysGeneralDlg& OpenPage(bool withClient = true) {
        Open(withClient);
        return Show<CSysGeneralDlg>(IDD_SYS_GENERAL_DLG);
    }
    // Fills language name slots in order and feeds the block to the client. Slots without a name
    // stay zeroed, and a name longer than its slot is cut at the slot's size.
    void GiveNames(std::vector<const char*> names) {
        SysEtcInfoEx block{};
        for (std::size_t i = 0; i < names.size(); ++i)
            std::strncpy(block.language_name[i], names[i], sizeof block.language_name[i]);
        recorder.Feed(Msg::SYS_ETC_INFO_EX, &block, sizeof block);
    }
    // Codes after the given ones stay zero in the fed block.
    void GiveCodes(std::vector<BYTE> codes) {
        SysEtcInfo block{};
        std::copy(codes.begin(), codes.end(), block.language_code);
        recorder.Feed(Msg::SYS_ETC_INFO, &block, sizeof block);
    }
};

// With these record values and codes, each selector shows its text. Row 5 and row label 4 stay
// blank.
TEST_F(SysGeneralPage, SelectorsShowTheRecord) {
    GiveCodes({0, 1, 4, 2});
    auto& page = OpenPage();
    EXPECT_EQ(TextOf(page.Selector(CSysGeneralDlg::IDC_DATE_FORMAT)), LoadResString(IDS_MM_DD_YYYY));
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_STANDARD)), "PAL");
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_RECORDER_ID)), "42");
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_LANGUAGE)), "German");
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_ROW5)), "");
    EXPECT_EQ(TextOf(page.RowLabel(2)), LoadResString(IDS_VIDEO_STANDARD));
    EXPECT_EQ(Text(page.RowLabel(4)), "");
    // Opening and showing the page must write nothing to the record.
    EXPECT_TRUE(Changed().empty());
}

// Values that have no entry in the page's text tables are shown as decimal numbers, and a selector
// showing such a value still opens its list.
TEST_F(SysGeneralPage, ValuesWithoutATextShowTheirNumber) {
    db.language = 70;
    db.date_format = 3;
    db.video_standard = 2;
    db.recorder_id = 120;
    auto& page = OpenPage();
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_LANGUAGE)), "70");
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_DATE_FORMAT)), "3");
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_STANDARD)), "2");
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_RECORDER_ID)), "120");
    Click(page.Selector(CSysGeneralDlg::IDC_DATE_FORMAT));
    EXPECT_NE(frame->ListPopup(), nullptr);
}

// Each case takes a fresh snapshot and then applies one result, so the cases build on each other.
// Date format index 2 writes offset 2661 and index 3 is refused. ID 15 writes offset 3, while 16
// and -1 are refused. Kind 4, and the slider kind arriving by the list path, change nothing.
TEST_F(SysGeneralPage, ListChoicesWriteTheirByte) {
    const struct {
        int kind, index;
        ByteMap changed;
    } cases[] = {
        {CSysGeneralDlg::kKindDateFormat, 2, {{2661, 2}}},
        {CSysGeneralDlg::kKindDateFormat, 3, {}},
        {CSysGeneralDlg::kKindId, 15, {{3, 15}}},
        {CSysGeneralDlg::kKindId, 16, {}},
        {CSysGeneralDlg::kKindId, -1, {}},
        {4, 0, {}},
        {CSysGeneralDlg::kKindIdSlider, 3, {}},
    };
    auto& page = OpenPage();
    for (const auto& c : cases) {
        before = db;
        page.OnListResult(c.kind, c.index);
        EXPECT_EQ(Changed(), c.changed) << c.kind << "/" << c.index;
    }
    // The selectors end on the last accepted values: ID 15 and date format 2.
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_RECORDER_ID)), "15");
    EXPECT_EQ(TextOf(page.Selector(CSysGeneralDlg::IDC_DATE_FORMAT)), LoadResString(IDS_DD_MM_YYYY));
}

// Empty names are left out, so the popup has four items while the stored value stays the slot
// number. Item 2 is slot 4, "DUTCH", and choosing it writes 4 at offset 2660. A name that matches
// a known language in any letter case shows its resource text; others show as given.
TEST_F(SysGeneralPage, TheLanguageListLeavesOutEmptySlotsAndStoresTheChosenSlot) {
    GiveNames({"English", "", "german", "", "DUTCH", "Klingon"});
    db.language = 2;
    auto& page = OpenPage();
    EXPECT_EQ(TextOf(page.Selector(CSysGeneralDlg::IDC_LANGUAGE)), LoadResString(IDS_GERMAN));
    Click(page.Selector(CSysGeneralDlg::IDC_LANGUAGE));
    CSetupListPopupDlg* popup = frame->ListPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ItemCount(), 4);
    EXPECT_EQ(popup->GetWidth(), 160);
    EXPECT_EQ(TextOf(popup->Item(2)), LoadResString(IDS_DUTCH));
    EXPECT_EQ(Text(popup->Item(3)), "Klingon");
    Click(popup->Item(2));
    EXPECT_EQ(Changed(), (ByteMap{{2660, 4}}));
    EXPECT_EQ(TextOf(page.Selector(CSysGeneralDlg::IDC_LANGUAGE)), LoadResString(IDS_DUTCH));
}

// A recorder naming 64 languages: every one is offered, in four columns, and one past the 31st is
// chosen by its slot.
TEST_F(SysGeneralPage, SixtyFourLanguagesAreAllOfferedInFourColumns) {
    // 64 names with slot 10 empty give 63 items. Item 49 is therefore slot 50, so it shows
    // "Language-50" and choosing it stores 50.
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i)
        names.push_back("Language-" + std::to_string(i));
    names[10].clear(); // an empty slot keeps the list's places apart from the slots
    std::vector<const char*> given;
    for (const std::string& name : names)
        given.push_back(name.c_str());
    GiveNames(given);
    auto& page = OpenPage();
    Click(page.Selector(CSysGeneralDlg::IDC_LANGUAGE));
    CSetupListPopupDlg* popup = frame->ListPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ItemCount(), 63);
    EXPECT_TRUE(popup->IsFourColumns());
    // 63 items in four columns need 16 rows, at 21 pixels each.
    EXPECT_EQ(popup->GetListHeight(), 16 * 21);
    EXPECT_EQ(Text(popup->Item(62)), "Language-63");
    ASSERT_TRUE(popup->Item(49).IsWindowVisible());
    EXPECT_EQ(Text(popup->Item(49)), "Language-50");
    Click(popup->Item(49));
    EXPECT_EQ(Changed(), (ByteMap{{2660, 50}}));
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_LANGUAGE)), "Language-50");
}

// Without a client no popup opens. Sub-type 2 gives a 0 to 99 slider starting at the record's 42.
// Sub-types 0 and 3 give a 16-item list showing 0 to 15.
TEST_F(SysGeneralPage, TheRecorderIdSelectorFollowsTheSubType) {
    const struct {
        bool client;
        int subType;
        bool list;
        bool slider;
    } cases[] = {{false, 2, false, false}, {true, 2, false, true}, {true, 0, true, false}, {true, 3, true, false}};
    for (const auto& c : cases) {
        recorder.SetSubType(c.subType);
        auto& page = OpenPage(c.client);
        Click(page.Selector(CSysGeneralDlg::IDC_RECORDER_ID));
        EXPECT_EQ(frame->ListPopup() != nullptr, c.list) << c.subType;
        EXPECT_EQ(frame->SliderPopup() != nullptr, c.slider) << c.subType;
        if (c.list) {
            EXPECT_EQ(frame->ListPopup()->ItemCount(), 16);
            EXPECT_EQ(Text(frame->ListPopup()->Item(15)), "15");
            EXPECT_EQ(frame->ListPopup()->GetWidth(), 60);
            EXPECT_EQ(frame->ListPopup()->GetKind(), CSysGeneralDlg::kKindId);
        }
        if (c.slider) {
            CSetupSliderPopupDlg& popup = *frame->SliderPopup();
            EXPECT_EQ(popup.GetKind(), CSysGeneralDlg::kKindIdSlider);
            EXPECT_EQ(popup.Slider(0).GetRangeMin(), 0);
            EXPECT_EQ(popup.Slider(0).GetRangeMax(), 99);
            EXPECT_EQ(popup.Slider(0).GetPos(), 42);
            EXPECT_EQ(popup.GetWidth(), 268);
            // Closed unmoved, the same ID goes back.
            frame->ClosePopups();
            EXPECT_TRUE(Changed().empty());
            EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_RECORDER_ID)), "42");
        }
        Close();
    }
}

// With 8 channels and resolution class 1, changing standard 0 to 1 writes video_standard,
// rec_single_rate 6, rates 4,3,3,... to modes A to E and resolution 0 to modes A to F. Only the
// recorder's 8 channels are written, and the bytes of channels 8 to 15 stay as they were.
TEST_F(SysGeneralPage, ANewStandardResetsTheRecordingFieldsOfTheRecordersChannels) {
    recorder.SetChannels(8);
    db.video_standard = 0;
    db.rec_resolution_class = 1;
    auto& page = OpenPage();
    SetupDatabase expected = db;
    expected.video_standard = 1;
    expected.rec_single_rate = 6;
    const BYTE rates[8] = {4, 3, 3, 3, 3, 3, 3, 3};
    for (int k = 0; k < 8; ++k) {
        expected.mode_a_rate[k] = expected.mode_b_rate[k] = expected.mode_c_rate[k] = rates[k];
        expected.mode_d_rate[k] = expected.mode_e_rate[k] = rates[k];
        expected.mode_a_resolution[k] = expected.mode_b_resolution[k] = expected.mode_c_resolution[k] = 0;
        expected.mode_d_resolution[k] = expected.mode_e_resolution[k] = expected.mode_f_resolution[k] = 0;
    }
    Click(page.Selector(CSysGeneralDlg::IDC_STANDARD));
    ASSERT_NE(frame->ListPopup(), nullptr);
    Click(frame->ListPopup()->Item(1));
    EXPECT_EQ(Changed(), Changes(before, expected));
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_STANDARD)), "PAL");
    // Row 5 is refreshed to 2CIF after the standard change.
    EXPECT_EQ(TextOf(page.Selector(CSysGeneralDlg::IDC_ROW5)), LoadResString(IDS_2CIF));
}

// Choosing the standard already in the record writes nothing but still refreshes row 5. Then, with
// no client, changing to NTSC fills all 16 channels with DefaultChannelRates and SingleRecordRate.
TEST_F(SysGeneralPage, TheSameStandardRewritesNothingButRefreshesItsSelectors) {
    auto& page = OpenPage(false);
    page.OnListResult(CSysGeneralDlg::kKindStandard, 1);
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(TextOf(page.Selector(CSysGeneralDlg::IDC_ROW5)), LoadResString(IDS_2CIF));
    // Without a connection a change covers all 16 channels.
    page.OnListResult(CSysGeneralDlg::kKindStandard, 0);
    BYTE rates[16] = {};
    ASSERT_TRUE(DefaultChannelRates(kStandardNtsc, 16, rates));
    EXPECT_EQ(std::vector<BYTE>(db.mode_e_rate, db.mode_e_rate + 16), std::vector<BYTE>(rates, rates + 16));
    EXPECT_EQ(std::vector<BYTE>(db.mode_f_resolution, db.mode_f_resolution + 16), std::vector<BYTE>(16, 0));
    EXPECT_EQ(db.rec_single_rate, SingleRecordRate(kStandardNtsc, db.rec_resolution_class, 16));
    EXPECT_EQ(Text(page.Selector(CSysGeneralDlg::IDC_STANDARD)), "NTSC");
}

// The deinterlace button replaces this page in its slot rather than opening a popup.
TEST_F(SysGeneralPage, DeinterlaceOpensItsPageInPlaceOfThisOne) {
    auto& page = OpenPage();
    CWnd* deinterlace = page.GetDlgItem(CSysGeneralDlg::IDC_DEINTERLACE);
    ASSERT_NE(deinterlace, nullptr);
    Click(*deinterlace);
    EXPECT_NE(dynamic_cast<CDeinterlaceDlg*>(frame->PageById(IDD_DEINTERLACE_DLG)), nullptr);
    EXPECT_EQ(frame->PageById(IDD_SYS_GENERAL_DLG), nullptr);
}

// ---- accounts

class UserPage : public FrameFixture {
protected:
    // Account a gets the name "user<a>", the password of a written four times, level a % 2 and
    // rights (a + k) % 2, so neighbouring accounts and neighbouring rights differ.
    void SetUp() override {
        AccountRightsTable& t = db.accounts;
        for (int a = 0; a < 8; ++a) {
            // Clearing the slot first leaves zeros after the terminator, so whole 32-byte slots
            // compare exactly.
            std::memset(t.user_name[a], 0, kAccountNameSize);
            std::memset(t.password[a], 0, kAccountNameSize);
            std::snprintf(t.user_name[a], kAccountNameSize, "user%d", a);
            std::snprintf(t.password[a], kAccountNameSize, "%d%d%d%d", a, a, a, a);
            t.level[a] = BYTE(a % 2);
            for (int k = 0; k < 8; ++k)
                t.rights[k][a] = BYTE((a + k) % 2);
        }
    }
    // An account of -1 skips the login, leaving the client's own connect parameters and rights
    // table.
    CUserSetupDlg& OpenAs(int account, bool withClient = true) {
        if (account >= 0)
            recorder.LogInAs(account);
        Open(withClient);
        return Show<CUserSetupDlg>(IDD_USER_SETUP_DLG);
    }
    // The name is set directly. The passwords are cleared and then typed last, because only a
    // change to a password field makes the page reconsider Add.
    static void Enter(CUserSetupDlg& page, const char* name, const char* password, const char* confirm) {
        page.NameEdit().SetWindowText(name);
        page.PasswordEdit().SetWindowText("");
        page.ConfirmEdit().SetWindowText("");
        Type(page.PasswordEdit(), password);
        Type(page.ConfirmEdit(), confirm);
    }
    // Makes the edits usable for the selected account, as the name selector's first item does.
    void EditSelectedName(CUserSetupDlg& page) {
        // Item 0 of the name popup enables the edits for the selected account.
        page.OpenSelector(CUserSetupDlg::kKindName);
        ASSERT_NE(frame->ListPopup(), nullptr);
        Click(frame->ListPopup()->Item(0));
    }
    static bool AddEnabled(CUserSetupDlg& page) { return page.AddButton().IsWindowEnabled() != FALSE; }
    static bool WholeTextSelected(CEdit& edit) {
        int start = -1;
        int end = -1;
        edit.GetSel(start, end);
        return start == 0 && end == edit.GetWindowTextLength();
    }
};

// Logged in as account 3, the page selects account 3, labels it with the user text and "2", shows
// level 1 as On, and starts with Add disabled and the name edit empty.
TEST_F(UserPage, OpensOnTheLoggedInAccount) {
    auto& page = OpenAs(3);
    EXPECT_EQ(page.SelectedAccount(), 3);
    EXPECT_EQ(TextOf(page.Label(CUserSetupDlg::IDC_ACCOUNT)), LoadResString(IDS_USER) + "2");
    EXPECT_EQ(Text(page.Label(CUserSetupDlg::IDC_USER_NAME)), "user3");
    EXPECT_EQ(TextOf(page.Label(CUserSetupDlg::IDC_LEVEL)), LoadResString(IDS_ON));
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(page.Box(j).GetCheck(), db.accounts.rights[kRightOfBox[j]][3]) << "box " << j;
    EXPECT_FALSE(AddEnabled(page));
    EXPECT_TRUE(page.NameEdit().IsWindowEnabled());
    EXPECT_EQ(Text(page.NameEdit()), "");
    EXPECT_EQ(TextOf(page.Label(CUserSetupDlg::IDC_RIGHT_LABEL + 2)), LoadResString(IDS_SETUP));
}

// Account 3 cannot open the account, name or level selectors (kinds 0 to 2), and its boxes do not
// toggle. It may enter a new name and password for itself, and these write only its own name and
// password slots.
TEST_F(UserPage, AnAccountOfTwoOrHigherCanOnlyRenameItself) {
    auto& page = OpenAs(3);
    for (int kind = 0; kind < 3; ++kind) {
        page.OpenSelector(kind);
        EXPECT_EQ(frame->ListPopup(), nullptr) << kind;
    }
    for (int j = 0; j < 8; ++j) {
        Click(page.Box(j));
        EXPECT_EQ(page.Box(j).GetCheck(), db.accounts.rights[kRightOfBox[j]][3]) << "box " << j;
    }
    EXPECT_TRUE(Changed().empty());
    Enter(page, "neo", "2468", "2468");
    ASSERT_TRUE(AddEnabled(page));
    Click(page.AddButton());
    EXPECT_EQ(SlotText(db.accounts.user_name[3], 32), "neo");
    EXPECT_EQ(std::string(db.accounts.password[3], 32), std::string("2468") + std::string(28, '\0'));
    for (const auto& [offset, value] : Changed()) {
        // 96 to 127 past each table's start is account 3's 32-byte slot.
        const bool inName = offset >= 5696 + 96 && offset < 5696 + 128;
        const bool inPassword = offset >= 5952 + 96 && offset < 5952 + 128;
        EXPECT_TRUE(inName || inPassword) << offset;
    }
    EXPECT_EQ(Text(page.Label(CUserSetupDlg::IDC_USER_NAME)), "neo");
    // After Add, the name edit clears and disables, and Add disables again.
    EXPECT_EQ(Text(page.NameEdit()), "");
    EXPECT_FALSE(page.NameEdit().IsWindowEnabled());
    EXPECT_FALSE(AddEnabled(page));
}

// Logged in as account 1, the list offers five accounts, with item 0 (Manager) being account 1, so
// index i selects account i + 1. Index 5 is out of range and ignored.
TEST_F(UserPage, TheManagerChoosesAmongAccountsOneToFive) {
    auto& page = OpenAs(1);
    Click(page.Label(CUserSetupDlg::IDC_ACCOUNT));
    CSetupListPopupDlg* popup = frame->ListPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ItemCount(), 5);
    EXPECT_EQ(popup->GetWidth(), 150);
    EXPECT_EQ(TextOf(popup->Item(0)), LoadResString(IDS_MANAGER));
    Click(popup->Item(0));
    EXPECT_EQ(page.SelectedAccount(), 1);
    page.OnListResult(CUserSetupDlg::kKindAccount, 4);
    EXPECT_EQ(page.SelectedAccount(), 5);
    EXPECT_EQ(Text(page.Label(CUserSetupDlg::IDC_USER_NAME)), "user5");
    page.OnListResult(CUserSetupDlg::kKindAccount, 5); // not offered
    EXPECT_EQ(page.SelectedAccount(), 5);
    // The level of the chosen account.
    page.OnListResult(CUserSetupDlg::kKindLevel, 0);
    // Writes level 0 into account 5's level byte.
    EXPECT_EQ(Changed(), (ByteMap{{5688 + 5, 0}}));
    EXPECT_EQ(TextOf(page.Label(CUserSetupDlg::IDC_LEVEL)), LoadResString(IDS_OFF));
}

// Once account 0 is chosen, its name edit is disabled and clicking the name or level label opens
// no popup.
TEST_F(UserPage, AfterChoosingAccountZeroItsNameCannotBeEntered) {
    auto& page = OpenAs(0);
    page.OnListResult(CUserSetupDlg::kKindAccount, 0);
    EXPECT_EQ(page.SelectedAccount(), 0);
    EXPECT_FALSE(page.NameEdit().IsWindowEnabled());
    Click(page.Label(CUserSetupDlg::IDC_USER_NAME));
    EXPECT_EQ(frame->ListPopup(), nullptr);
    Click(page.Label(CUserSetupDlg::IDC_LEVEL));
    EXPECT_EQ(frame->ListPopup(), nullptr);
}

// Add is enabled only when both password fields hold the same digits, a name is present, the value
// is not 9836, and the length is at most 8. It is recomputed only on a password field change.
TEST_F(UserPage, AddIsReconsideredOnlyWhenAPasswordFieldChanges) {
    auto& page = OpenAs(0);
    Type(page.PasswordEdit(), "1357");
    Type(page.ConfirmEdit(), "1357");
    EXPECT_FALSE(AddEnabled(page)); // no name yet
    Type(page.NameEdit(), "bob");
    EXPECT_FALSE(AddEnabled(page)); // the name alone does not re-evaluate
    // Removing and retyping the last digit makes a password field change while the name is
    // present.
    page.ConfirmEdit().SetWindowText("135");
    Type(page.ConfirmEdit(), "7");
    EXPECT_TRUE(AddEnabled(page));
    // Letters never reach the password edits.
    Type(page.PasswordEdit(), "ab");
    EXPECT_EQ(Text(page.PasswordEdit()), "1357");
    // The default password never enables Add.
    Enter(page, "bob", "9836", "9836");
    EXPECT_FALSE(AddEnabled(page));
    // At most eight characters.
    Enter(page, "bob", "1234567890", "12345678");
    EXPECT_EQ(Text(page.PasswordEdit()), "12345678");
    EXPECT_TRUE(AddEnabled(page));
}

// What an edit shows on the screen: its text, or the mask in its place.
QString Shown(CWnd& edit) {
    const QLineEdit* line = edit.GetHost()->findChild<QLineEdit*>();
    return line != nullptr ? line->displayText() : QStringLiteral("(no field)");
}

// Letters typed into the password fields are dropped, leaving 2468 in both, and each field
// displays four mask characters with no digits.
TEST_F(UserPage, PasswordAndConfirmationShowMaskedAndTakeDigitsOnly) {
    auto& page = OpenAs(0);
    Type(page.NameEdit(), "gate");
    Type(page.PasswordEdit(), "24a68");
    Type(page.ConfirmEdit(), "2x468");
    EXPECT_EQ(Shown(page.NameEdit()), "gate");
    for (CEdit* edit : {static_cast<CEdit*>(&page.PasswordEdit()), static_cast<CEdit*>(&page.ConfirmEdit())}) {
        EXPECT_EQ(Text(*edit), "2468");
        const QString shown = Shown(*edit);
        EXPECT_EQ(shown.size(), 4) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QRegularExpression("[0-9]"))) << shown.toStdString();
    }
    EXPECT_TRUE(AddEnabled(page));
}

// Logged in as account 0, editing the selected account. A name or password already used by another
// of accounts 0 to 5 is refused regardless of case: the record is unchanged and the offending
// edit's whole text is selected. Account 6 is not compared.
TEST_F(UserPage, NamesAndPasswordsOfOtherAccountsAreRefusedWithoutRegardToCase) {
    const struct {
        int selected;
        const char* name;
        const char* password;
        bool accepted;
        UINT refusedEdit;
    } cases[] = {
        {4, "USER2", "2468", false, CUserSetupDlg::IDC_NAME},
        {2, "USER2", "2468", true, 0},
        {4, "zed", "3333", false, CUserSetupDlg::IDC_PASSWORD},
        {3, "zed", "3333", true, 0},
        {4, "user6", "6666", true, 0}, // accounts 6 and 7 are not compared
    };
    for (const auto& c : cases) {
        auto& page = OpenAs(0);
        page.OnListResult(CUserSetupDlg::kKindAccount, c.selected);
        EditSelectedName(page);
        ASSERT_TRUE(page.NameEdit().IsWindowEnabled());
        EXPECT_EQ(Text(page.NameEdit()), "user" + std::to_string(c.selected));
        Enter(page, c.name, c.password, c.password);
        ASSERT_TRUE(AddEnabled(page)) << c.name;
        Click(page.AddButton());
        if (c.accepted) {
            EXPECT_EQ(SlotText(db.accounts.user_name[c.selected], 32), c.name);
            EXPECT_EQ(SlotText(db.accounts.password[c.selected], 32), c.password);
        } else {
            EXPECT_TRUE(Changed().empty()) << c.name;
            EXPECT_TRUE(page.NameEdit().IsWindowEnabled());
            CEdit& refused = c.refusedEdit == CUserSetupDlg::IDC_NAME ? static_cast<CEdit&>(page.NameEdit())
                                                                      : static_cast<CEdit&>(page.PasswordEdit());
            EXPECT_TRUE(WholeTextSelected(refused)) << c.name;
        }
        // The loop resets the frame, the record and the accounts itself, because SetUp runs only
        // once per test.
        Close();
        db = PatternRecord();
        SetUp();
    }
}

// Deleting account 5's name zeroes its 32-byte name slot but keeps its password 5555. An empty
// name then offers one item, and the kept password still blocks account 4 from using 5555.
TEST_F(UserPage, ADeletedNameKeepsItsPassword) {
    auto& page = OpenAs(0);
    page.OnListResult(CUserSetupDlg::kKindAccount, 5);
    Click(page.Label(CUserSetupDlg::IDC_USER_NAME));
    CSetupListPopupDlg* popup = frame->ListPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ItemCount(), 2);
    EXPECT_EQ(TextOf(popup->Item(1)), LoadResString(IDS_DELETE));
    // The flag is 1 while the name popup offers Delete, and 0 when it offers only a new name.
    EXPECT_EQ(page.NameActionFlag(), 1);
    Click(popup->Item(1));
    EXPECT_EQ(Text(page.Label(CUserSetupDlg::IDC_USER_NAME)), "");
    EXPECT_EQ(std::string(db.accounts.user_name[5], 32), std::string(32, '\0'));
    EXPECT_EQ(SlotText(db.accounts.password[5], 32), "5555");
    // An empty name offers only "new name".
    Click(page.Label(CUserSetupDlg::IDC_USER_NAME));
    ASSERT_NE(frame->ListPopup(), nullptr);
    EXPECT_EQ(frame->ListPopup()->ItemCount(), 1);
    EXPECT_EQ(page.NameActionFlag(), 0);
    // Its password still blocks another account.
    page.OnListResult(CUserSetupDlg::kKindAccount, 4);
    EditSelectedName(page);
    before = db;
    Enter(page, "fresh", "5555", "5555");
    Click(page.AddButton());
    EXPECT_TRUE(Changed().empty());
}

// For a manager logged in as account 0 or 1, box j toggles exactly one byte:
// rights[kRightOfBox[j]][4] at 5624 + 8 × right + 4. The rights table is rows of 8 accounts.
TEST_F(UserPage, RightBoxesWriteTheirRightArrayForManagers) {
    for (const int loggedIn : {0, 1}) {
        auto& page = OpenAs(loggedIn);
        // Account 0's list index is the account number itself, while account 1's index is one
        // less, so 4 and 3 both select account 4.
        page.OnListResult(CUserSetupDlg::kKindAccount, loggedIn == 0 ? 4 : 3); // account 4 either way
        ASSERT_EQ(page.SelectedAccount(), 4);
        for (int j = 0; j < 8; ++j) {
            before = db;
            const int was = db.accounts.rights[kRightOfBox[j]][4];
            Click(page.Box(j));
            EXPECT_EQ(Changed(), (ByteMap{{std::size_t(5624 + 8 * kRightOfBox[j] + 4), 1 - was}}))
                << "logged in " << loggedIn << " box " << j;
        }
        Close();
        db = PatternRecord();
        SetUp();
    }
}

// Account 0 cannot change its own setup right through box 2, but it can change its other rights
// and the setup right of other accounts.
TEST_F(UserPage, TheAdministratorKeepsItsOwnSetupRight) {
    auto& page = OpenAs(0);
    ASSERT_EQ(page.SelectedAccount(), 0);
    const int stored = db.accounts.rights[kRightSetup][0];
    Click(page.Box(2));
    EXPECT_EQ(page.Box(2).GetCheck(), stored);
    EXPECT_TRUE(Changed().empty());
    // Its other rights, and the setup right of the others, it changes.
    const int right0 = db.accounts.rights[0][0];
    Click(page.Box(0));
    EXPECT_EQ(Changed(), (ByteMap{{5624, 1 - right0}}));
    page.OnListResult(CUserSetupDlg::kKindAccount, 2);
    before = db;
    const int setup2 = db.accounts.rights[kRightSetup][2];
    Click(page.Box(2));
    EXPECT_EQ(Changed(), (ByteMap{{5624 + 8 + 2, 1 - setup2}}));
}

// Logged in under a name absent from an all-zero rights table, the logged-in account is -1: the
// account label is blank, boxes do not toggle and Add writes nothing.
TEST_F(UserPage, AnAccountTheRecorderDoesNotKnowChangesNothing) {
    recorder.client.Login().SetConnectParams("127.0.0.1", 2000, "stranger", "1");
    AccountRightsTable table{};
    recorder.Feed(Msg::RIGHT_CHANGE, &table, sizeof table);
    auto& page = OpenAs(-1);
    EXPECT_EQ(page.LoggedInAccount(), -1);
    EXPECT_EQ(Text(page.Label(CUserSetupDlg::IDC_ACCOUNT)), "");
    Click(page.Box(0));
    EXPECT_EQ(page.Box(0).GetCheck(), 0);
    Enter(page, "neo", "2468", "2468");
    Click(page.AddButton());
    EXPECT_TRUE(Changed().empty());
}

// With no client, the page acts as account 0 and offers all six accounts.
TEST_F(UserPage, WithoutAConnectionThePageActsForAccountZero) {
    auto& page = OpenAs(-1, false);
    EXPECT_EQ(page.LoggedInAccount(), 0);
    EXPECT_EQ(page.SelectedAccount(), 0);
    Click(page.Label(CUserSetupDlg::IDC_ACCOUNT));
    ASSERT_NE(frame->ListPopup(), nullptr);
    EXPECT_EQ(frame->ListPopup()->ItemCount(), 6);
}

} // namespace

#pragma once
// PTZ cameras (page 180): per channel the camera ID (record bytes 3108-3123, 0 none), the control
// protocol (3124-3139, a code of the recorder's protocol list) and the baud index (3140-3155). Three
// column buttons choose which one the rows show; Next opens the pan and tilt limits (page 182).

#include "res/DialogIds.h"
#include "setup/ProtocolTable.h"
#include "setup/PtzPage.h"

#include <optional>
#include <vector>

class CPtzSetupDlg : public CPtzPage {
public:
    static constexpr UINT IDD = IDD_PTZ_SETUP_DLG;
    enum : UINT { IDC_NEXT = IDC_OTHER_PAGE };
    // 470 ID, 471 protocol, 472 baud
    enum Column { kColumnId = 0, kColumnProtocol = 1, kColumnBaud = 2, kColumns = 3 };

    explicit CPtzSetupDlg(CWnd* pParent = nullptr);

    void ShowColumn(int column) override;
    // The row's selector was clicked: the list of the current column.
    void OpenRowList(int row);
    // kind = the row that opened the list.
    void OnListResult(int kind, int index) override;
    void OnSliderMoved(int row) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<int> RowsReached(int row) const;
    void ShowId(int row);
    CString BaudText(int baud) const;

    std::optional<CProtocolTable> m_protocols;
    // The protocol code behind each item of the protocol list.
    std::vector<ProtocolChoice> m_protocolList;
};

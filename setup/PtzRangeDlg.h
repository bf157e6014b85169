#pragma once
// PTZ limits (page 182): per channel the pan low, pan high, tilt low and tilt high limits (record
// u16 arrays at 4320, 4352, 4384, 4416), one column at a time on a slider showing limit + 1 (1..10).
// Prev returns to the PTZ camera page (180).

#include "res/DialogIds.h"
#include "setup/PtzPage.h"

class CPtzRangeDlg : public CPtzPage {
public:
    static constexpr UINT IDD = IDD_PTZ_RANGE_DLG;
    enum : UINT { IDC_PREV = IDC_OTHER_PAGE };
    static constexpr int kColumns = 4; // 470 pan low, 471 pan high, 472 tilt low, 473 tilt high
    static constexpr int kSliderMax = 10;

    explicit CPtzRangeDlg(CWnd* pParent = nullptr);

    void ShowColumn(int column) override;
    void OnSliderMoved(int row) override;

protected:
    BOOL OnInitDialog() override;

private:
    // The limits of the current column.
    WORD* Limits() const;
    void ShowPosition(int row, int position);
};

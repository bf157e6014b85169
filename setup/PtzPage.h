#pragma once
// What the two PTZ pages share: a row of column buttons over the sixteen channel rows (a tick box, the
// channel's name, a slider and its value), All Check and Return All, and the button to the other PTZ
// page. A page gives its shape (columns, captions, the other page) and shows a column; a slider moved
// on a row is handed to it.

#include "controls/SkinTextButton.h"
#include "setup/PtzSliderRows.h"
#include "setup/SetupPage.h"

#include <array>
#include <vector>

class CPtzPage : public CSetupPage {
public:
    enum ControlId : UINT {
        IDC_COLUMN = 470, // the first column button; the others follow it
        IDC_ALL_CHECK = 480,
        IDC_RETURN_ALL = 481,
        IDC_OTHER_PAGE = 482, // Next on the cameras page, Prev on the limits page
        IDC_ROW_BOX = CPtzSliderRows::IDC_ROW_BOX,
        IDC_ROW_SLIDER = CPtzSliderRows::IDC_ROW_SLIDER,
        IDC_ROW_LABEL = CPtzSliderRows::IDC_ROW_LABEL,
        IDC_ROW_VALUE = CPtzSliderRows::IDC_ROW_VALUE,
    };
    static constexpr int kMaxColumns = 4;

    struct Shape {
        int columns;               // 1 to kMaxColumns
        int columnWidth;           // the buttons stand side by side from x = 2
        const UINT* columnBitmaps; // one a column
        const UINT* columnTexts;   // one a column
        UINT otherPageText;
        UINT otherPage; // the page id the button shows
        DWORD valueStyle;
    };
    // The page's dialog items.
    static std::vector<DialogItem> Items(const Shape& shape);

    // Marks the column's button and shows its values in the rows.
    virtual void ShowColumn(int column) = 0;
    int CurrentColumn() const { return m_nColumn; }
    // The row's slider moved: the row and every ticked row take its value.
    virtual void OnSliderMoved(int row) = 0;
    void OnAllCheck(bool tick);
    void OnOtherPage();

    CSkinCheckButton& RowBox(int r) { return m_rows.boxes[std::size_t(r)]; }
    CBitmapSlider& RowSlider(int r) { return m_rows.sliders[std::size_t(r)]; }
    CSkinLabel& RowValue(int r) { return m_rows.values[std::size_t(r)]; }
    CSkinTextButton& ColumnButton(int k) { return m_btnColumn[std::size_t(k)]; }

protected:
    // The shape must outlive the page.
    CPtzPage(UINT idd, const Shape& shape, CWnd* pParent);
    void DoDataExchange(CDataExchange* pDX) override;
    // Sets up the buttons; the page then sets up the rows and shows its first column.
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Makes the column the current one and lights its button alone.
    void MarkColumn(int column);

    CPtzSliderRows m_rows;
    int m_nColumn = 0;

private:
    const Shape& m_shape;
    std::array<CSkinTextButton, kMaxColumns> m_btnColumn;
    CSkinTextButton m_btnAllCheck;
    CSkinTextButton m_btnReturnAll;
    CSkinTextButton m_btnOtherPage;
};

/*
 * Pages reach the search host through their frame, which must be set.
 */
#include "archive/LocalSearchPage.h"

#include "archive/LocalSearchDlg.h"

ILocalSearchHost& CLocalSearchPage::Host() {
    return m_pFrame->Host();
}

#pragma once
// A page of the local search frame (menus, content pages): see CSearchFramePage.

#include "archive/SearchFramePage.h"

class ILocalSearchHost;

class CLocalSearchPage : public CSearchFramePage<CLocalSearchDlg> {
public:
    using CSearchFramePage::CSearchFramePage;

protected:
    ILocalSearchHost& Host();
};

#pragma once
// Builds a link-type page from its table: group boxes, edits named by their control
// names with their labels, notes, card-type boxes, the Default and Make file buttons and
// the tab order. Each button and box leads to the page it stands on: Default and a
// card-type change are the page's own, Make file runs `makeFile` with the page (the
// window supplies its dialogs). The table keeps the handler name of the window's
// description (`suiButton402Click`) for what each connection runs.

#include <functional>

#include "pagetable.h"

class LinkPage;
class TsuiTabSheet;

using PageMakeFile = std::function<void(LinkPage& page)>;

// Fills the empty sheet and returns the page object, owned by the sheet.
LinkPage* BuildLinkPage(const zd7240::PageTable& page, TsuiTabSheet* sheet, PageMakeFile makeFile);

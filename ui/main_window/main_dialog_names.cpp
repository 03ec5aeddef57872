// What screen readers call the main window's controls: each result box by
// its algorithm ("MD5 digest"), the lists and boxes whose labels are apart
// from them, the browse button by its tooltip, and the check boxes by their
// captions on one line. A result box's mark is its description.
#include "engine/calculation/selectable.h"
#include "main_dialog.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/message_box.h"
#include "ui/resources/resource.h"

namespace ui {

namespace {

std::string DigestName(const digest::AlgorithmDescription& algorithm) {
    return LoadStringWithValue(IDS_NAME_DIGEST, algorithm.name);
}

}  // namespace

void MainDialog::NameControls() {
    const std::pair<int, unsigned> named[] = {
        {IDC_DATA_FORMAT, IDS_NAME_DATA_FORMAT},
        {IDC_DATA, IDS_NAME_DATA},
        {IDC_BROWSE, IDC_BROWSE},
        {IDC_KEY_FORMAT, IDS_NAME_KEY_FORMAT},
        {IDC_KEY, IDS_NAME_KEY},
        {IDC_OTHER_ALGORITHM, IDS_NAME_OTHER_ALGORITHM},
        {IDC_LOGO, IDS_NAME_MAKER_WEB_SITE},
    };
    for (const auto& [id, text] : named) SetAccessibleName(Item(id), LoadResourceString(text));
    for (int row = 0; row < kRowCount; ++row) {
        SetAccessibleName(Item(kRows[row].checkId),
                          NameFromCaption(WindowText(Item(kRows[row].checkId))));
        SetAccessibleName(Item(kRows[row].resultId),
                          DigestName(*engine::SelectableAlgorithms[row].algorithm));
    }
    NameOtherResult();
}

void MainDialog::NameOtherResult() {
    SetAccessibleName(Item(IDC_RESULT_OTHER), DigestName(OtherAlgorithm()));
}

}  // namespace ui

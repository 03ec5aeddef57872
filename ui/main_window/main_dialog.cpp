/*
 * The main window gathers the data, key and algorithm choices from its controls, checks them, runs
 * the calculation on a worker through Calculate, and shows the digests in one result box per row.
 * UpdateData(true) reads the controls into the fields and UpdateData(false) shows the fields, both
 * through DoDataExchange. Each edit that changes the request clears the shown results.
 * HandleMessage and OnCommand route messages to handlers, and while a calculation runs only
 * cancelling and help get through. Rows 0 to kRowCount-1 follow SelectableAlgorithms, and
 * kOtherRow is the algorithm chosen from the list.
 */
#include "main_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "engine/calculation/calculator.h"
#include "engine/checksum_files/expected_digests.h"
#include "engine/files/system_paths.h"
#include "engine/calculation/hex_decode.h"
#include "engine/calculation/selectable.h"
#include "ui/framework/dpi.h"
#include "ui/framework/message_box.h"
#include "ui/resources/resource.h"
#include "ui/rules/settings_values.h"
#include "ui/framework/unicode_text.h"

namespace ui {

namespace {

// Longest path the File format accepts, in characters (UTF-16 units): the
// system's longest, which the engine reaches in the long form (\\?\).
constexpr std::size_t kMaxPathLength = 32767;
using engine::SelectableAlgorithms;

// The calculation, then the digests checksum files beside the file give for
// it: read on the worker too, so that a slow folder cannot hold up the
// window.
BackgroundCalculation::Calculation CalculateAndLookBeside(
    std::string path, std::shared_ptr<std::vector<engine::ExpectedDigest>> found) {
    // The path is captured by value, and found is shared with OnOK, which reads it after Calculate
    // returns.
    return [path = std::move(path), found](const engine::CalculationRequest& request,
                                           std::vector<std::string>& results,
                                           engine::CalculationObserver* observer) {
        engine::Calculator calculator;
        const int status = calculator.Run(request, results, observer);
        // Only a successful calculation looks for checksum files; a failure or a cancel returns
        // its status with found still empty.
        if (status != engine::StatusSuccess) return status;
        try {
            *found = engine::DigestsBesideFile(path);
        } catch (...) {
            // The results show all the same, unmarked.
            found->clear();
        }
        return status;
    };
}

}  // namespace

// Each row pairs a check box with its result box; row indexes here must match SelectableAlgorithms
// and the request's selection, which are indexed by the same number.
const MainDialog::AlgorithmRow MainDialog::kRows[kRowCount] = {
    {IDC_CHECK_MD5, IDC_RESULT_MD5},             // 0
    {IDC_CHECK_MD4, IDC_RESULT_MD4},             // 1
    {IDC_CHECK_SHA1, IDC_RESULT_SHA1},           // 2
    {IDC_CHECK_SHA256, IDC_RESULT_SHA256},       // 3
    {IDC_CHECK_SHA384, IDC_RESULT_SHA384},       // 4
    {IDC_CHECK_SHA512, IDC_RESULT_SHA512},       // 5
    {IDC_CHECK_RIPEMD160, IDC_RESULT_RIPEMD160}, // 6
    {IDC_CHECK_PANAMA, IDC_RESULT_PANAMA},       // 7
    {IDC_CHECK_TIGER, IDC_RESULT_TIGER},         // 8
    {IDC_CHECK_MD2, IDC_RESULT_MD2},             // 9
    {IDC_CHECK_ADLER32, IDC_RESULT_ADLER32},     // 10
    {IDC_CHECK_CRC32, IDC_RESULT_CRC32},         // 11
    {IDC_CHECK_EDONKEY, IDC_RESULT_EDONKEY},     // 12
};

MainDialog::MainDialog(const Profile& settings)
    : Dialog(IDD_MAIN),
      profile(settings),
      appIcon(LoadIconW(ResourceModule(), MAKEINTRESOURCEW(IDI_APPLICATION_ICON))),
      smallIcon(static_cast<HICON>(LoadImageW(
          ResourceModule(), MAKEINTRESOURCEW(IDI_APPLICATION_ICON), IMAGE_ICON,
          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED))) {
    // Until the settings say otherwise.
    for (int row = 0; row < kRowCount; ++row) {
        // The defaults come from SelectableAlgorithms before OnInitDialog loads the settings.
        algorithmChecked[row] = SelectableAlgorithms[row].tickedByDefault;
    }
}

MainDialog::~MainDialog() {
    // Destroyed here, while WM_DESTROY still reaches this class.
    Destroy();
    // Bitmaps handed to the controls stay this object's to delete.
    if (logoBitmap != nullptr) DeleteObject(logoBitmap);
    if (sizeGripBitmap != nullptr) DeleteObject(sizeGripBitmap);
}

void MainDialog::DoDataExchange(DataExchange& exchange) {
    exchange.ComboText(IDC_DATA_FORMAT, dataFormatText);
    exchange.Text(IDC_DATA, dataText);
    exchange.Check(IDC_HMAC, hmacChecked);
    exchange.ComboText(IDC_KEY_FORMAT, keyFormatText);
    exchange.Text(IDC_KEY, keyText);
    for (int row = 0; row < kRowCount; ++row) {
        exchange.Check(kRows[row].checkId, algorithmChecked[row]);
        exchange.Text(kRows[row].resultId, resultText[row]);
    }
    exchange.Check(IDC_CHECK_OTHER, otherChecked);
    exchange.ComboIndex(IDC_OTHER_ALGORITHM, otherAlgorithm);
    exchange.Text(IDC_RESULT_OTHER, otherResultText);
    // The marks follow the results the boxes show.
    if (!exchange.Saving()) RefreshMarks();
}

INT_PTR MainDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // A resize lays the controls out again, then sizes the data box for the chosen format, then
    // places the progress bar.
    case WM_SIZE:
        ApplyLayout();
        RefreshDataFormat();
        PlaceProgressBar();
        return FALSE;
    case WM_GETMINMAXINFO:
        LimitTracking(*reinterpret_cast<MINMAXINFO*>(lParam));
        return FALSE;
    case WM_SYSCOMMAND:
        // The low four bits of a system command's wParam are the system's own, so they are masked
        // off before comparing.
        switch (wParam & 0xFFF0) {
        // While a calculation runs, the menu items do nothing, but the message still counts as
        // handled.
        case IDM_ABOUT:
            if (!Calculating()) ShowAboutBox();
            return TRUE;
        case IDM_VERIFY:
            if (!Calculating()) OnVerifyChecksumFile();
            return TRUE;
        case IDM_SAVE_CHECKSUMS:
            if (!Calculating()) OnSaveChecksumFile();
            return TRUE;
        case IDM_FOLDER_CHECKSUMS:
            if (!Calculating()) OnCreateFolderChecksums();
            return TRUE;
        }
        return FALSE;
    case WM_PAINT:
        if (IsIconic(Window())) {
            PaintMinimised();
            return TRUE;
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(appIcon);
    case WM_DESTROY:
        // Destroying the window while a calculation runs stops the calculation first.
        if (Calculating()) StopCalculation(false);
        StopListeningToClipboard();
        SaveSettings();
        return FALSE;
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_SETCURSOR:
        // TRUE keeps the cursor ShowWaitCursor set; FALSE lets the default processing set its own.
        return ShowWaitCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)) ? TRUE : FALSE;
    case BackgroundCalculation::kProgressMessage:
        UpdateProgress();
        return TRUE;
    case BackgroundCalculation::kFinishedMessage:
        // Ends the wait in Calculate, which looks at the calculation itself.
        return TRUE;
    case WM_CLIPBOARDUPDATE:
        OnClipboardChanged();
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // A result box that gets a brush from ColourResultBox is painted with it; any other static
        // control goes to the dialog's default handling.
        if (const INT_PTR brush =
                ColourResultBox(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
            return brush;
        }
        return Dialog::HandleMessage(message, wParam, lParam);
    case WM_DROPFILES:
    case WM_NOTIFY:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        // Dropped files, notifications, and mouse moves and clicks all go to one handler.
        return HandleFileAndLinkMessage(message, wParam, lParam);
    default:
        return Dialog::HandleMessage(message, wParam, lParam);
    }
}

bool MainDialog::OnCommand(int id, int code, HWND control) {
    // Nothing may change the request while it is calculated; closing stops it
    // and the help opens.
    if (Calculating()) {
        if (id == IDCANCEL) StopCalculation(true);
        if (id == IDC_HELP_BUTTON && code == BN_CLICKED) ShowHelp();
        // Every command is taken as handled here, so none reaches Dialog::OnCommand while
        // calculating.
        return true;
    }
    // Which command or notification of which control runs which handler.
    struct Route {
        int id;
        int code;
        void (MainDialog::*handler)();
    };
    static const Route kRoutes[] = {
        {IDC_HMAC, BN_CLICKED, &MainDialog::OnHmacClicked},
        {IDC_DATA_FORMAT, CBN_SELENDOK, &MainDialog::OnDataFormatChosen},
        {IDC_KEY_FORMAT, CBN_SELENDOK, &MainDialog::OnKeyFormatChosen},
        {IDC_CHECK_OTHER, BN_CLICKED, &MainDialog::OnOtherClicked},
        {IDC_OTHER_ALGORITHM, CBN_SELENDOK, &MainDialog::OnOtherAlgorithmChosen},
        // The arrow keys choose in the closed list without CBN_SELENDOK.
        {IDC_OTHER_ALGORITHM, CBN_SELCHANGE, &MainDialog::OnOtherAlgorithmChosen},
        {IDC_DATA, EN_CHANGE, &MainDialog::OnInputEdited},
        {IDC_KEY, EN_CHANGE, &MainDialog::OnInputEdited},
        {IDC_BROWSE, BN_CLICKED, &MainDialog::BrowseForFile},
        {IDC_HELP_BUTTON, BN_CLICKED, &MainDialog::ShowHelp},
    };
    // The first route that matches both the control id and the notification code wins.
    for (const Route& route : kRoutes) {
        if (route.id == id && route.code == code) {
            (this->*route.handler)();
            return true;
        }
    }
    // All the algorithm check boxes share one handler, which is told the row.
    for (int row = 0; row < kRowCount; ++row) {
        if (kRows[row].checkId == id && code == BN_CLICKED) {
            OnAlgorithmClicked(row);
            return true;
        }
    }
    return Dialog::OnCommand(id, code, control);
}

bool MainDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    AddAboutMenuItem();
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(smallIcon != nullptr ? smallIcon : appIcon));
    EnableToolTips();
    createWidth = CreationSize().cx;
    createHeight = CreationSize().cy;
    // The logo at the window's DPI first: the layout keeps its size.
    ShowLogo();
    CaptureLayout();
    FillOtherAlgorithmList();
    LoadSettings();
    RestoreWindowPlacement();
    ShowSizeGrip();
    WatchResultBoxes();
    NameControls();

    // Both lists show their first item unless a stored index names another.
    for (int list : {IDC_DATA_FORMAT, IDC_KEY_FORMAT}) {
        // CB_ERR means that no item is selected yet.
        if (SelectedIndex(list) == CB_ERR) SelectIndex(list, 0);
    }
    // A stored index outside the list's range is ignored, which keeps the first item.
    SelectStoredIndex(IDC_DATA_FORMAT, storedDataFormat);
    // Takes the chosen format's text and sizes the data box for it.
    RefreshDataFormat();
    SelectStoredIndex(IDC_KEY_FORMAT, storedKeyFormat);
    ApplyHmacMode();

    ListenToClipboard();
    // A path from the command line is digested before the window shows.
    if (!dataText.empty()) {
        // Switching to File also takes the format's text; UpdateData(false) then shows the path
        // before OnOK reads the controls back.
        SwitchToFileFormat();
        UpdateData(false);
        OnOK();
    }
    // Files are accepted only after any command-line calculation has finished.
    AcceptDroppedFiles();
    return true;
}

void MainDialog::AddAboutMenuItem() {
    HMENU menu = GetSystemMenu(Window(), FALSE);
    if (menu == nullptr) return;
    const std::string about = LoadResourceString(IDS_ABOUT_MENU);
    // An empty About string adds nothing at all, not even the checksum-file commands below.
    if (about.empty()) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_ABOUT, WideFromUtf8(about).c_str());
    // Each command's text is a string-table id, loaded and widened here.
    for (const auto& [command, text] : kChecksumFileCommands) {
        AppendMenuW(menu, MF_STRING, command, WideFromUtf8(LoadResourceString(text)).c_str());
    }
}


// The system's grip bitmap at its own DPI; at any other, the grip drawn by
// the system at the size of a scroll bar there.
void MainDialog::ShowSizeGrip() {
    HBITMAP grip = nullptr;
    if (Dpi() == SystemDpi() && Dpi() == CreationDpi()) {
        grip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_SIZE));
    } else {
        const int size = SystemMetricForDpi(SM_CXVSCROLL, Dpi());
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        grip = CreateCompatibleBitmap(screen, size, size);
        if (dc != nullptr && grip != nullptr) {
            HGDIOBJ previous = SelectObject(dc, grip);
            RECT rect{0, 0, size, size};
            DrawFrameControl(dc, &rect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
            SelectObject(dc, previous);
        }
        if (dc != nullptr) DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    // With no bitmap from either branch, the grip keeps whatever it shows.
    if (grip == nullptr) return;
    // STM_SETIMAGE returns the image the control showed before.
    HBITMAP shown = reinterpret_cast<HBITMAP>(SendDlgItemMessageW(
        Window(), IDC_SIZE_GRIP, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(grip)));
    // The previous grip is deleted only when the control returns it as the image it replaced.
    if (sizeGripBitmap != nullptr && shown == sizeGripBitmap) DeleteObject(sizeGripBitmap);
    sizeGripBitmap = grip;
}

// Clearing the results also forgets the file and full path they belong to and the checksum-file
// digests found beside it, then shows the empty boxes.
void MainDialog::ClearResults() {
    for (std::string& text : resultText) text.clear();
    otherResultText.clear();
    resultsFile.clear();
    resultsPath.clear();
    expectedBesideFile.clear();
    UpdateData(false);
}

void MainDialog::FillOtherAlgorithmList() {
    HWND list = Item(IDC_OTHER_ALGORITHM);
    for (const digest::AlgorithmDescription* algorithm : engine::OtherAlgorithms) {
        SendMessageW(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideFromUtf8(algorithm->name).c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, WPARAM(otherAlgorithm), 0);
    WidenOtherAlgorithmList();
}

// The dropped list is at least as wide as its longest name.
void MainDialog::WidenOtherAlgorithmList() {
    HWND list = Item(IDC_OTHER_ALGORITHM);
    HDC dc = GetDC(list);
    if (dc == nullptr) return;
    // The list's own font is selected so that the names are measured as they will show.
    HGDIOBJ previousFont =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const digest::AlgorithmDescription* algorithm : engine::OtherAlgorithms) {
        const std::wstring name = WideFromUtf8(algorithm->name);
        SIZE size;
        if (GetTextExtentPoint32W(dc, name.c_str(), int(name.size()), &size)) {
            widest = std::max(widest, size.cx);
        }
    }
    SelectObject(dc, previousFont);
    ReleaseDC(list, dc);
    // Room for the longest name plus a scroll bar and four edge widths, all at the window's DPI: a
    // 200-pixel name with a 17-pixel scroll bar and 2-pixel edges needs 225.
    const LONG needed = widest + SystemMetricForDpi(SM_CXVSCROLL, Dpi()) +
                        4 * SystemMetricForDpi(SM_CXEDGE, Dpi());
    // The dropped width is only ever widened, never narrowed below what the list already has.
    if (needed > SendMessageW(list, CB_GETDROPPEDWIDTH, 0, 0)) {
        SendMessageW(list, CB_SETDROPPEDWIDTH, WPARAM(needed), 0);
    }
}

std::string& MainDialog::ResultOfRow(int row) {
    // kOtherRow selects the chosen algorithm's result and every other row indexes resultText, so
    // row must be below kRowCount or equal kOtherRow.
    return row == kOtherRow ? otherResultText : resultText[row];
}

const std::string& MainDialog::ResultOfRow(int row) const {
    return row == kOtherRow ? otherResultText : resultText[row];
}

const digest::AlgorithmDescription& MainDialog::AlgorithmOfRow(int row) const {
    return row == kOtherRow ? OtherAlgorithm() : *SelectableAlgorithms[row].algorithm;
}

std::vector<ShownDigest> MainDialog::ShownDigests() const {
    std::vector<ShownDigest> digests;
    // Only rows with a result are listed, the chosen algorithm's last, each paired with its
    // algorithm.
    for (int row = 0; row <= kOtherRow; ++row) {
        if (!ResultOfRow(row).empty()) digests.push_back({&AlgorithmOfRow(row), ResultOfRow(row)});
    }
    return digests;
}

int MainDialog::ResultBoxOfRow(int row) {
    return row == kOtherRow ? IDC_RESULT_OTHER : kRows[row].resultId;
}

void MainDialog::RefreshDataFormat() {
    // Also reached from WM_SIZE; without the list or a chosen format, nothing is changed.
    if (Item(IDC_DATA_FORMAT) == nullptr) return;
    if (!TakeSelectedText(IDC_DATA_FORMAT, dataFormatText)) return;

    HWND edit = Item(IDC_DATA);
    HWND button = Item(IDC_BROWSE);
    if (edit == nullptr || button == nullptr) return;
    RECT editRect;
    RECT buttonRect;
    GetWindowRect(edit, &editRect);
    GetWindowRect(button, &buttonRect);
    // The File format ends the data box 2 pixels left of the browse button; any other format hides
    // the button and stretches the box to the button's right edge.
    if (dataFormatText == "File") {
        ShowWindow(button, SW_SHOW);
        editRect.right = buttonRect.left - 2;
    } else {
        ShowWindow(button, SW_HIDE);
        editRect.right = buttonRect.right;
    }
    // Both corners are turned from screen coordinates into the dialog's client coordinates, which
    // MoveWindow takes for a child.
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&editRect), 2);
    MoveWindow(edit, editRect.left, editRect.top, editRect.right - editRect.left,
               editRect.bottom - editRect.top, TRUE);
}

void MainDialog::SwitchToFileFormat() {
    // engine::DataFile serves as the list index, so the list's items must be in the engine's
    // format order.
    SelectIndex(IDC_DATA_FORMAT, engine::DataFile);
    RefreshDataFormat();  // takes the item's text into dataFormatText
}

void MainDialog::ApplyHmacMode() {
    EnableWindow(Item(IDC_KEY_FORMAT), hmacChecked ? TRUE : FALSE);
    EnableWindow(Item(IDC_KEY), hmacChecked ? TRUE : FALSE);
    // The key format's text is taken even while the key is disabled.
    TakeSelectedText(IDC_KEY_FORMAT, keyFormatText);

    // Rows without an HMAC form hide; hidden boxes keep their tick and the
    // window keeps its size.
    const int show = hmacChecked ? SW_HIDE : SW_SHOW;
    for (int row = 0; row < kRowCount; ++row) {
        if (SelectableAlgorithms[row].offersHmac()) continue;
        ShowWindow(Item(kRows[row].checkId), show);
        ShowWindow(Item(kRows[row].resultId), show);
    }
    ShowWindow(Item(IDC_LINE_ABOVE_EDONKEY), show);
    ShowWindow(Item(IDC_LINE_BELOW_EDONKEY), show);

    const bool showOther = !hmacChecked || OtherAlgorithm().offersHmac;
    for (int id : {IDC_CHECK_OTHER, IDC_OTHER_ALGORITHM, IDC_RESULT_OTHER}) {
        // The focus leaves a control about to hide, for the next one.
        if (!showOther && GetFocus() == Item(id)) {
            // WM_NEXTDLGCTL with wParam 0 and lParam FALSE moves the focus to the next control in
            // tab order.
            SendMessageW(Window(), WM_NEXTDLGCTL, 0, FALSE);
        }
        ShowWindow(Item(id), showOther ? SW_SHOW : SW_HIDE);
    }
}

int MainDialog::CountSelectedAlgorithms() const {
    int count = 0;
    for (int row = 0; row < kRowCount; ++row) {
        // A ticked row counts unless HMAC is on and its algorithm has no HMAC form, matching the
        // rows ApplyHmacMode hides.
        if (algorithmChecked[row] && (!hmacChecked || SelectableAlgorithms[row].offersHmac())) {
            ++count;
        }
    }
    if (otherChecked && (!hmacChecked || OtherAlgorithm().offersHmac)) ++count;
    return count;
}

// The text is checked as the ANSI bytes the engine will digest; on failure the message shows, and
// the box gets the focus when one is given.
bool MainDialog::CheckHexText(const std::string& text, HWND control) {
    if (engine::CheckHex(text.data(), text.size()).ok()) return true;
    // An odd count is the message, whatever the digits.
    ShowMessage(text.size() % 2 != 0 ? IDS_HEX_LENGTH_ODD : IDS_HEX_INVALID_SYMBOL);
    if (control != nullptr) SetFocus(control);
    return false;
}

void MainDialog::OnOK() {
    // If reading the controls fails, OnOK stops before anything is checked.
    if (!UpdateData(true)) return;

    const int dataFormat = SelectedIndex(IDC_DATA_FORMAT);
    if (dataFormat == engine::DataFile) {
        // The path is trimmed at its end before both the empty check and the length check.
        TrimTrailingWhiteSpace(dataText);
        if (dataText.empty()) {
            ShowMessage(IDS_SELECT_FILE);
            Focus(IDC_DATA);
            return;
        }
        // The length is counted in UTF-16 units, not UTF-8 bytes: a path of 20,000 Greek letters
        // is 40,000 bytes but passes.
        if (WideLength(dataText) > kMaxPathLength) {
            ShowMessage(IDS_PATH_TOO_LONG);
            Focus(IDC_DATA);
            return;
        }
    } else if (dataFormat == engine::DataHex) {
        RemoveSpaces(dataText);
        if (!CheckHexText(AnsiFromUtf8(dataText), Item(IDC_DATA))) return;
    }

    const int keyFormat = SelectedIndex(IDC_KEY_FORMAT);
    if (hmacChecked && keyFormat == engine::KeyHex) {
        RemoveSpaces(keyText);
        if (!CheckHexText(AnsiFromUtf8(keyText), Item(IDC_KEY))) return;
    }

    if (CountSelectedAlgorithms() < 1) {
        // The MD2 box gets the focus, even while HMAC hides it.
        ShowMessage(IDS_SELECT_ALGORITHM);
        Focus(IDC_CHECK_MD2);
        return;
    }

    // A path goes to the engine as it is; a typed text or key as its bytes in
    // the ANSI code page, so that its digests stay what they always were.
    engine::CalculationRequest request;
    // Any index other than File or Hex, CB_ERR included, is taken as text.
    request.dataFormat = dataFormat == engine::DataFile  ? engine::DataFile
                         : dataFormat == engine::DataHex ? engine::DataHex
                                                         : engine::DataText;
    request.data = request.dataFormat == engine::DataFile ? dataText : AnsiFromUtf8(dataText);
    if (hmacChecked) {
        // The key is set only with HMAC on; as with the data, any format other than hex falls back
        // to text.
        request.hmacKey = engine::HmacKey{
            keyFormat == engine::KeyHex ? engine::KeyHex : engine::KeyText, AnsiFromUtf8(keyText)};
    }
    // Hidden rows are passed as ticked; with HMAC the engine ignores them.
    for (int row = 0; row < kRowCount; ++row) {
        request.selection[row] = algorithmChecked[row] ? 1 : 0;
    }
    if (otherChecked) request.other = &OtherAlgorithm();
    // The engine is expected to return one string for every row, ticked or not, plus one for the
    // chosen algorithm; any other count is reported below as an unknown error.
    const std::size_t expectedResults = kRowCount + (otherChecked ? 1 : 0);

    // Plain digests of a file are compared with the checksum files beside it.
    const bool file = request.dataFormat == engine::DataFile;
    // The full path, for comparing with the names checksum files and the clipboard give.
    const std::string fullPath = file ? engine::FullPath(dataText) : std::string();
    auto besideFile = std::make_shared<std::vector<engine::ExpectedDigest>>();
    BackgroundCalculation::Calculation calculation;
    // Checksum files beside the file are looked for only without HMAC; otherwise calculation stays
    // empty and besideFile stays empty.
    if (file && !hmacChecked) calculation = CalculateAndLookBeside(fullPath, besideFile);

    std::vector<std::string> results;
    const int status = Calculate(std::move(request), results, std::move(calculation));
    // A close asked for while calculating is carried out once Calculate returns, before any result
    // is taken.
    if (closeRequested) {
        OnCancel();
        return;
    }
    switch (status) {
    case engine::StatusSuccess:
        if (results.size() != expectedResults) {
            ShowMessage(IDS_UNKNOWN_ERROR);
            return;
        }
        for (int row = 0; row < kRowCount; ++row) resultText[row] = results[row];
        otherResultText = otherChecked ? results[kOtherRow] : std::string();
        // resultsFile keeps the trimmed path as typed and resultsPath keeps the full path, both
        // empty for text or hex data.
        resultsFile = file ? dataText : std::string();
        resultsPath = fullPath;
        resultsKeyed = hmacChecked;
        expectedBesideFile = std::move(*besideFile);
        ReadClipboard();
        // Also shows the data and key as they were digested.
        UpdateData(false);
        return;
    case engine::StatusCancelled:
        // Stopped with Escape: everything stays as it was.
        return;
    case engine::StatusNotFound:
        ShowMessage(IDS_FILE_NOT_FOUND);
        Focus(IDC_DATA);
        return;
    case engine::StatusAccessDenied:
        ShowMessage(IDS_ACCESS_DENIED);
        Focus(IDC_DATA);
        return;
    case BackgroundCalculation::kOutOfMemory:
        // Shown by the dialog layer, as for any command that runs out.
        throw std::bad_alloc();
    case BackgroundCalculation::kFailed:
        ShowMessage(IDS_CALCULATION_FAILED);
        return;
    default:
        ShowMessage(IDS_UNKNOWN_ERROR);
        return;
    }
}

void MainDialog::OnHmacClicked() {
    if (!UpdateData(true)) return;
    // Turning HMAC on or off changes every digest, so all results are cleared before rows show or
    // hide.
    ClearResults();
    ApplyHmacMode();
}

void MainDialog::OnAlgorithmClicked(int row) {
    // Ticking a box changes nothing; unticking it clears that row's result.
    if (!UpdateData(true) || algorithmChecked[row]) return;
    resultText[row].clear();
    UpdateData(false);
}

void MainDialog::OnOtherClicked() {
    if (!UpdateData(true) || otherChecked) return;
    otherResultText.clear();
    UpdateData(false);
}

// Another algorithm makes the result another digest: it is cleared, and the
// row shows or hides for HMAC by the algorithm now chosen.
void MainDialog::OnOtherAlgorithmChosen() {
    const int previous = otherAlgorithm;
    // Choosing the same algorithm again keeps its result.
    if (!UpdateData(true) || otherAlgorithm == previous) return;
    otherResultText.clear();
    UpdateData(false);
    ApplyHmacMode();
    NameOtherResult();
}

void MainDialog::OnDataFormatChosen() {
    const std::string previous = dataFormatText;
    RefreshDataFormat();
    // Choosing the format already chosen keeps the data; a different one empties the data box,
    // since its text means something else in the new format.
    if (dataFormatText == previous) return;
    dataText.clear();
    ClearResults();
    UpdateData(false);
}

void MainDialog::OnKeyFormatChosen() {
    const std::string previous = keyFormatText;
    TakeSelectedText(IDC_KEY_FORMAT, keyFormatText);
    if (keyFormatText == previous) return;
    keyText.clear();
    ClearResults();
    UpdateData(false);
}

void MainDialog::OnInputEdited() {
    // Any edit of the data or the key makes the shown digests stale.
    if (UpdateData(true)) ClearResults();
}

void MainDialog::PaintMinimised() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Window(), &paint);
    SendMessageW(Window(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(Window(), &client);
    // Centres the icon, with the +1 rounding an odd leftover up: a 37-pixel client with a 32-pixel
    // icon gives x = 3.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, appIcon);
    EndPaint(Window(), &paint);
}

int MainDialog::SelectedIndex(int listId) const {
    // CB_ERR (-1) when nothing is selected.
    return int(SendMessageW(Item(listId), CB_GETCURSEL, 0, 0));
}

void MainDialog::SelectIndex(int listId, int index) {
    SendMessageW(Item(listId), CB_SETCURSEL, WPARAM(index), 0);
}

bool MainDialog::TakeSelectedText(int listId, std::string& field) {
    const int selected = SelectedIndex(listId);
    // Without a selection, the field keeps its old text.
    if (selected == CB_ERR) return false;
    field = ComboItemText(Item(listId), selected);
    return true;
}

void MainDialog::SelectStoredIndex(int listId, int index) {
    // Only an index within the list's items is selected: with 3 items, either 3 or -1 leaves the
    // selection alone.
    if (index >= 0 && index < SendMessageW(Item(listId), CB_GETCOUNT, 0, 0)) {
        SelectIndex(listId, index);
    }
}

void MainDialog::Focus(int id) {
    SetFocus(Item(id));
}

}  // namespace ui

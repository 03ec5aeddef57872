// The main window: the calculation request in its controls, the Calculate
// command and the rules that keep results matching their input. Fields hold
// UTF-8 texts.
#ifndef QUANDREL_UI_MAIN_DIALOG_H
#define QUANDREL_UI_MAIN_DIALOG_H

#include <array>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "ui/framework/win32.h"

#include <shellapi.h>

#include "ui/rules/anchor_layout.h"
#include "background_calculation.h"
#include "ui/framework/dialog.h"
#include "engine/calculation/calculation_request.h"
#include "engine/calculation/other_algorithms.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "ui/rules/result_marks.h"
#include "ui/rules/saved_checksums.h"
#include "ui/framework/taskbar_progress.h"
#include "ui/framework/wait_cursor.h"

namespace ui {

class MainDialog : public Dialog {
public:
    static constexpr int kRowCount = engine::SelectableAlgorithmCount;

    // The check box and the result box of each row, in selection order.
    struct AlgorithmRow {
        int checkId;
        int resultId;
    };
    static const AlgorithmRow kRows[kRowCount];
    // The row under them: any other algorithm of the library, chosen in its
    // list (engine::OtherAlgorithms). As a row number, it follows the others.
    static constexpr int kOtherRow = kRowCount;
    static constexpr int kOtherAlgorithmCount = int(engine::OtherAlgorithms.size());
    // The backgrounds of a result box that matches an expected digest (a
    // checksum file's or the clipboard's) and of one that does not, in the
    // light scheme: a clear, light green and a light red under the black
    // digits (the dark scheme's are in its palette). A tick or a cross at
    // the box's right end says the same without colour.
    static constexpr COLORREF kMatchColour = RGB(192, 240, 192);
    static constexpr COLORREF kMismatchColour = RGB(255, 200, 200);

    // `profile` holds the settings; it must outlive the dialog.
    explicit MainDialog(const Profile& profile);
    ~MainDialog() override;

    // Fields bound to the controls. The application may preset dataText
    // with a path to digest at once.
    bool hmacChecked = false;
    std::array<bool, kRowCount> algorithmChecked{};
    std::array<std::string, kRowCount> resultText;
    bool otherChecked = false;
    int otherAlgorithm = 0;  // the index in engine::OtherAlgorithms
    std::string otherResultText;
    std::string dataText;
    std::string keyText;
    std::string dataFormatText;
    std::string keyFormatText;

    // The algorithm the other row computes.
    const digest::AlgorithmDescription& OtherAlgorithm() const {
        return *engine::OtherAlgorithms[otherAlgorithm];
    }

    // Empties all results and shows that.
    void ClearResults();
    // Shows the browse button and narrows the data box for the File format;
    // hides the button and widens the box over its place otherwise.
    void RefreshDataFormat();
    // Selects "File" in the data-format list and refreshes for it.
    void SwitchToFileFormat();
    // Enables the key controls with HMAC and hides the rows that have no HMAC
    // (the other row by its chosen algorithm).
    void ApplyHmacMode();
    // Ticked rows that take part in a calculation in the current mode.
    int CountSelectedAlgorithms() const;
    // True for an even number of hex digits (the empty text included);
    // otherwise the message and the focus to `control`, if given.
    bool CheckHexText(const std::string& text, HWND control);
    // The Calculate command. The calculation runs on a worker thread while
    // this one keeps the window answering; the command returns once it has
    // ended, been stopped (Escape) or the window is closing.
    void OnOK() override;
    // Whether a calculation runs; the controls that cannot act meanwhile are
    // disabled and the keyboard input is held back.
    bool Calculating() const { return calculation != nullptr; }
    // The mark of the result box of `row` (kOtherRow included), and the
    // tooltip that explains it ("Matches SHA256SUMS", "Does not match the
    // clipboard"; empty when unmarked).
    const ResultMark& MarkOfResult(int row) const { return marks[row]; }
    std::string MarkText(int row) const;
    // Whether the box of `row` is marked as matching the clipboard.
    bool ResultMatchesClipboard(int row) const {
        return marks[row].kind == ResultMark::Kind::Match && marks[row].source.empty();
    }
    // Writes the checksum file of the digests shown for the file to `path`
    // (UTF-8), as "Save checksum file..." does once its dialog has given the
    // path; a failure is reported in a message and gives false.
    // `replaceAgreed`: the user agreed to replace a file there; otherwise one
    // that is there is asked about when it is written.
    bool SaveChecksumFileTo(const std::string& path, bool replaceAgreed = true);

protected:
    void DoDataExchange(DataExchange& exchange) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    // F1 anywhere in the window opens the help; a held Escape's repeats are
    // dropped, so that only a fresh press closes the window.
    bool PreTranslateMessage(MSG& message) override;
    void OnDpiChanged(UINT previousDpi) override;
    void OnColoursChanged() override;

private:
    // The window's timers.
    static constexpr UINT_PTR kProgressTimer = 1;
    static constexpr UINT_PTR kClipboardTimer = 2;

    // The system menu's commands after About, with their texts.
    static constexpr std::pair<UINT, unsigned> kChecksumFileCommands[] = {
        {IDM_VERIFY, IDS_VERIFY_MENU},
        {IDM_SAVE_CHECKSUMS, IDS_SAVE_CHECKSUMS_MENU},
        {IDM_FOLDER_CHECKSUMS, IDS_FOLDER_CHECKSUMS_MENU},
    };
    void AddAboutMenuItem();
    void EnableSystemMenuCommands(bool enable);
    // The checksum-file commands of the system menu.
    void OnVerifyChecksumFile();
    void OnSaveChecksumFile();
    void OnCreateFolderChecksums();
    // Whether digests are shown for the file the data box names; otherwise
    // the message.
    bool CanSaveChecksumFile();
    // The dialog that makes a checksum file for a folder, with `folder` (UTF-8)
    // filled in when given.
    void OpenFolderChecksums(const std::string& folder);
    void EnableToolTips();
    void CaptureLayout();
    void ApplyLayout();
    // What screen readers call the controls that their captions do not name.
    void NameControls();
    void NameOtherResult();
    void LimitTracking(MINMAXINFO& limits) const;
    static LayoutTable MakeLayoutTable();
    void LoadSettings();
    void RestoreWindowPlacement();
    void ShowSizeGrip();
    void ShowLogo();
    void AcceptDroppedFiles();
    void SaveSettings();
    void ShowAboutBox();
    void BrowseForFile();
    void ShowHelp();
    // Dropped files, tooltip texts and the mouse over the logo.
    INT_PTR HandleFileAndLinkMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void TakeDroppedFile(HDROP drop);

    // The request on a worker thread, with the window answering meanwhile;
    // the engine's status, or StatusCancelled when it was stopped.
    int Calculate(engine::CalculationRequest request, std::vector<std::string>& results,
                  BackgroundCalculation::Calculation calculation = nullptr);
    // Drops the window's input while a calculation runs, but for Escape, F1,
    // the Help and Close buttons and the ways of closing the window; true
    // when `message` is consumed.
    bool HoldBackInput(const MSG& message);
    // Keys still queued when a calculation ends were typed while it ran:
    // they get the treatment they would have had meanwhile.
    void HoldBackQueuedKeys();
    void StopCalculation(bool closeWindow);
    // Disables the controls that cannot act while a calculation runs, and
    // About in the system menu; EnableInput brings back what was there.
    void DisableInput();
    void EnableInput();
    void OnTimer(UINT_PTR timer);
    bool ShowWaitCursor(HWND control, UINT hitTest);
    void ShowProgress();
    void UpdateProgress();
    void PlaceProgressBar();
    void HideProgress();

    // The marks: the result boxes that match or differ from an expected
    // digest (checksum files beside the file, the clipboard's text), drawn
    // green or red with a tooltip.
    void ListenToClipboard();
    void StopListeningToClipboard();
    // Reads the clipboard's text; while another program holds the clipboard
    // open, reads it again shortly (kClipboardTimer) until it opens.
    void ReadClipboard();
    void OnClipboardChanged();
    void RetryClipboard();
    void RefreshMarks();
    INT_PTR ColourResultBox(HDC dc, HWND box);
    bool AnswerResultToolTip(NMHDR* notification);
    // The tick or cross at the right end of marked boxes.
    void WatchResultBoxes();
    static LRESULT CALLBACK ResultBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR data);
    void DrawMarkSymbol(HWND box, int row);
    void ShowMarkOnBox(int row);

    void OnHmacClicked();
    void OnAlgorithmClicked(int row);
    void OnOtherClicked();
    void OnOtherAlgorithmChosen();
    void FillOtherAlgorithmList();
    void WidenOtherAlgorithmList();
    // The digests shown, in the window's row order, for a checksum file.
    std::vector<ShownDigest> ShownDigests() const;
    const digest::AlgorithmDescription& AlgorithmOfRow(int row) const;
    // The result text and the result box of any row, kOtherRow included.
    std::string& ResultOfRow(int row);
    const std::string& ResultOfRow(int row) const;
    static int ResultBoxOfRow(int row);
    void OnDataFormatChosen();
    void OnKeyFormatChosen();
    void OnInputEdited();
    void PaintMinimised();

    int SelectedIndex(int listId) const;
    void SelectIndex(int listId, int index);
    // Sets `field` to the text of the list's selected item; false when
    // nothing is selected.
    bool TakeSelectedText(int listId, std::string& field);
    // Selects a stored index only when it names an item of the list.
    void SelectStoredIndex(int listId, int index);
    void Focus(int id);

    const Profile& profile;
    HICON appIcon;
    HICON smallIcon;
    HBITMAP logoBitmap = nullptr;
    HBITMAP sizeGripBitmap = nullptr;
    RECT savedWindowRect{0, 0, 0, 0};
    bool savedAtOtherScale = false;  // written at another DPI than the window's
    int storedDataFormat = 0;
    int storedKeyFormat = 0;
    int createWidth = 0;
    int createHeight = 0;
    // The anchored controls and their template places, captured at start-up
    // at the creation DPI, and as they are at the current DPI.
    LayoutTable capturedLayout = MakeLayoutTable();
    LayoutTable layoutTable = capturedLayout;

    // The running calculation and what shows it.
    std::unique_ptr<BackgroundCalculation> calculation;
    bool stopRequested = false;
    bool closeRequested = false;
    WaitCursor waitCursor;
    HWND progressBar = nullptr;  // from half a second into a calculation to its end
    std::unique_ptr<TaskbarProgress> taskbarProgress;
    // The controls DisableInput disabled, and the one that had the focus.
    std::vector<HWND> disabledControls;
    HWND focusBeforeCalculation = nullptr;

    std::string clipboardText;
    // Reads of a busy clipboard done since it was first found busy; none
    // while no read is pending.
    int clipboardRetries = 0;
    std::array<ResultMark, kRowCount + 1> marks{};  // the other row's last
    std::wstring toolTipText;  // a result box's tooltip, while the tooltip shows it

    // What the results shown were calculated from: for a file the data box's
    // text and the full path (both empty for a text or hex data), and
    // whether with HMAC.
    std::string resultsFile;
    std::string resultsPath;
    bool resultsKeyed = false;
    // For plain digests of a file, the digests checksum files beside it give
    // (read by the worker after the calculation).
    std::vector<engine::ExpectedDigest> expectedBesideFile;
};

}  // namespace ui

#endif

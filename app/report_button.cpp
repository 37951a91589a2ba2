/*
 * Handles the report button from click to saved file. The callback asks for a path first, using a
 * light report that holds the identification alone, and then WriteReport gathers everything anew,
 * renders it to HTML and saves it as HTML or PDF by the file's suffix. Asking first means that a
 * cancelled dialog costs no sensor traffic. The outcome goes to the status line, and a failed
 * write also raises a message.
 */
#include "app/report_button.h"

#include <filesystem>

#include "app/report_contents.h"
#include "app/report_html.h"
#include "display/gui.h"
#include "link/com232.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "panels/status_line.h"
#include "platform/default_folders.h"
#include "platform/documents.h"
#include "platform/runtime.h"
#include "recorder/recorder.h"

namespace {

constexpr const char* kTitle = "T-VEK-LT-Series Commissioning Report";
constexpr int kPictureWidth = 640;  // within an A4 page's text width
constexpr int kPictureHeight = 240;

// Reports go where the recordings of the set-up go.
std::string ReportFolder() {
    // A bare file name has no parent folder, so the default data folder steps in.
    const std::string folder = std::filesystem::path(recordFilePath).parent_path().string();
    return folder.empty() ? DefaultDataDir() : folder;
}

bool IsPdf(const std::filesystem::path& path) {
    std::string suffix = path.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".pdf";
}

// The path to write, asked for; empty when the user cancels or keeps an existing file.
std::string ChooseReportPath(const CommissioningReport& report) {
    std::string path;
    if (FileSelectPopup(ReportFolder(), DefaultReportName(report, "html"), "*.html;*.pdf", kTitle,
                        VAL_SAVE_BUTTON, &path) == VAL_NO_FILE_SELECTED)
        return {};
    // Done before the existence check, so the overwrite question is about the name really written:
    // "line3" is checked as "line3.html". Another suffix is kept, and the content is then HTML
    // unless it is .pdf.
    if (std::filesystem::path(path).extension().empty()) path += ".html";
    long size = 0;
    if (GetFileInfo(path, &size) == 1 &&
        !ConfirmPopup("ATTENTION!", "Report-File already exists - overwrite ?")) {
        SetStatus("Report not saved to file!");
        return {};
    }
    return path;
}

void AddPicture(CommissioningReport* report, const char* title, int graph,
                const std::string& note) {
    // A note given by the caller means there is no picture to take, so drawing is skipped. The
    // entry is added in any case, which keeps the section in the report with its explanation.
    ReportPicture picture{title, {}, kPictureWidth, kPictureHeight, note};
    if (note.empty() && GetGraphPictureUrl(panelMain, graph, kPictureWidth, kPictureHeight,
                                           &picture.pngDataUrl) < 0)
        picture.note = "The graph could not be drawn.";
    report->pictures.push_back(picture);
}

void AddPictures(CommissioningReport* report) {
    AddPicture(report, "Line graph", MAIN_LineGraph, {});
    // A fresh profile when no measuring loop runs; a running one is not interrupted, and
    // the report shows the profile VIDEO drew last.
    if (stopRequest != 0 && !LinkControlsDimmed()) FetchOneProfile();
    AddPicture(report, "Intensity profile", MAIN_VideoGraph,
               videoCycleCount > 0 ? "" : "No intensity profile was taken: VIDEO shows one.");
}

void WriteReport(const std::string& path) {
    // Gathered again rather than reusing the report from the dialog, so date, time and
    // identification are those of the writing, however long the dialog stood open.
    CommissioningReport report = ReportOfIdentification();
    AddSensorMemoriesAndStatistics(&report);
    AddPictures(&report);
    const std::string html = CommissioningReportHtml(report);
    // Both ways of saving report failure as a negative number, so one check covers them.
    const int written = IsPdf(path) ? SaveHtmlAsPdf(html, path) : WriteFileAtomically(path, html);
    if (written < 0) {
        SetStatus("Report saving to file failed!");
        MessagePopup("ATTENTION!", "Cannot write the report\n" + path);
        return;
    }
    SetStatus("Report saved to file! " + AgreementText(report));
}

}  // namespace

// A right click shows the help and then leaves at the next test, since it isn't a commit.
int CC_BTNReport(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    if (event != EVENT_COMMIT) return 0;
    const std::string path = ChooseReportPath(ReportOfIdentification());
    if (!path.empty()) WriteReport(path);
    return 0;
}

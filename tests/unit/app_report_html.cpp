// The commissioning report's page: every text escaped, well-formed enough for an XML
// reader, differences marked in words, sections only where there is something to show.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "app/report_html.h"

namespace {

// The computer, device and firmware texts hold the characters that markup must escape. Of the two
// parameter rows the first is flagged as differing (raw values 2 and 0) and the second is not (1
// and 1). Statistics and pictures stay empty, so a test that needs them adds them itself.
CommissioningReport SampleReport() {
    CommissioningReport r;
    r.programVersion = "3.14";
    r.date = "2027-01-03";
    r.time = "23:15:02";
    r.computer = "stand<1>";
    r.device = "/dev/serial/by-id/usb-A&B";
    r.baud = 19200;
    r.series = "T-VEK-LT";
    r.firmwareText = "T-VEK-LT \"Firmware\" <V3.14> & 'more'";
    r.firmwareVersion = 314;
    r.modelCode = 20050;
    r.catalogueLines = {"-------- T-VEK-LT-50-CL --------", "512-pixel;  12.5µm pixel-pitch"};
    r.ramRead = r.eepromRead = true;
    r.parameters = {
        {"PARA0-CL", "Eval-Mode", "", "WIDTH", "LEFT-EDGE", 2, 0, true},
        {"PARA0-CL", "Eval-Begin", "pixel", "1", "1", 1, 1, false},
    };
    return r;
}

// The page's text content and each value cell's raw number, read as XML.
struct ReadPage {
    bool wellFormed = false;
    std::string title;
    std::string text;
    std::vector<std::string> rawValues;
    std::vector<std::string> pictures;
};

// Walks the page token by token and puts "|" after each run of characters. A test can then search
// for "|text|" and so demand a whole run instead of a part of one. White space between elements is
// a run too, which is why some expected texts contain "|\n|".
ReadPage Read(const std::string& html) {
    ReadPage page;
    QXmlStreamReader xml(QString::fromStdString(html));
    // The reader is also at its end after a parse error, so a malformed page leaves the loop
    // normally and only hasError() below tells the two apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"td" &&
            xml.attributes().hasAttribute("data-raw"))
            page.rawValues.push_back(xml.attributes().value("data-raw").toString().toStdString());
        if (xml.isStartElement() && xml.name() == u"img")
            page.pictures.push_back(xml.attributes().value("src").toString().toStdString());
        // readElementText() moves on to the closing tag, so the title's characters go to
        // page.title and do not appear in page.text.
        if (xml.isStartElement() && xml.name() == u"title")
            page.title = xml.readElementText().toStdString();
        if (xml.isCharacters()) page.text += xml.text().toString().toStdString() + "|";
    }
    page.wellFormed = !xml.hasError();
    return page;
}

// The texts are compared after XML decoding: "stand<1>" can only come back whole if the page wrote
// its brackets as entities. The two catalogue lines are expected in one run, joined by "; ".
TEST(ReportHtml, EscapesEveryTextAndStaysWellFormed) {
    const ReadPage page = Read(CommissioningReportHtml(SampleReport()));
    ASSERT_TRUE(page.wellFormed);
    EXPECT_EQ(page.title, "Commissioning report T-VEK-LT-50-CL");
    for (const char* text : {"T-VEK-LT \"Firmware\" <V3.14> & 'more'", "stand<1>",
                             "/dev/serial/by-id/usb-A&B at 19200 baud", "2027-01-03 23:15:02",
                             "-------- T-VEK-LT-50-CL --------; 512-pixel;  12.5µm pixel-pitch"})
        EXPECT_NE(page.text.find(std::string("|") + text + "|"), std::string::npos) << text;
    // An ampersand produced by escaping must not be escaped again: "<" becomes "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(EscapeHtml("<a href=\"x\">&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
}

// One flagged row out of two gives the singular "1 value". The raw numbers come in page order, two
// per row: 2 and 0, then 1 and 1.
TEST(ReportHtml, MarksTheDifferingRowsInWordsAndKeepsTheRawValues) {
    const std::string html = CommissioningReportHtml(SampleReport());
    const ReadPage page = Read(html);
    EXPECT_NE(page.text.find("|RAM differs from EEPROM: 1 value.|"), std::string::npos);
    EXPECT_NE(page.text.find("|WIDTH|LEFT-EDGE|differs|"), std::string::npos) << page.text;
    EXPECT_EQ(page.rawValues, (std::vector<std::string>{"2", "0", "1", "1"}));
    // The raw markup is searched here, so the word may not even occur in an attribute or a
    // heading.
    EXPECT_EQ(html.find("Statistics"), std::string::npos) << "no figures, no section";
    EXPECT_TRUE(page.pictures.empty());
}

TEST(ReportHtml, TellsWhetherRamAndEepromAgree) {
    struct Case {
        bool ramRead, eepromRead;
        int differing;
        const char* said;
    };
    // The two unread cases also have no differing rows, so the answer must come from the read
    // flags before the count is looked at. When neither memory was read, the RAM is the one named.
    for (const Case& c : {
             Case{true, true, 0, "RAM and EEPROM agree."},
             Case{true, true, 3, "RAM differs from EEPROM: 3 values."},
             Case{true, false, 0,
                  "Not known whether RAM and EEPROM agree: the sensor's EEPROM "
                  "was not read."},
             Case{false, false, 0,
                  "Not known whether RAM and EEPROM agree: the sensor's RAM "
                  "was not read."},
         }) {
        CommissioningReport r;
        r.ramRead = c.ramRead;
        r.eepromRead = c.eepromRead;
        // Five rows are made and the first c.differing of them flagged: with 3, rows 0 to 2 differ
        // and rows 3 and 4 do not.
        for (int i = 0; i < 5; ++i)
            r.parameters.push_back({"PARA0", "k", "", "", "", {}, {}, i < c.differing});
        EXPECT_EQ(AgreementText(r), c.said);
    }
}

TEST(ReportHtml, ShowsTheStatisticsAndPicturesGiven) {
    CommissioningReport r = SampleReport();
    r.statisticsSource = "LIVE: every measurement of RUN and of the recorder";
    r.statistics = {{"mean", "512.250", "0.512250"}, {"Cp", "1.33", ""}};
    // The third picture has no source but a message. It must give no img element, so two sources
    // are expected below, and its message appears, escaped, after its heading.
    r.pictures = {{"Line graph", "data:image/png;base64,iVBORw0KGgo=", 800, 300, ""},
                  {"Intensity profile", "data:image/png;base64,iVBORw0KGgp=", 800, 300, ""},
                  {"Roll graph", "", 0, 0, "No <roll> graph."}};
    const ReadPage page = Read(CommissioningReportHtml(r));
    ASSERT_TRUE(page.wellFormed);
    EXPECT_NE(page.text.find("|mean|512.250|0.512250|"), std::string::npos) << page.text;
    EXPECT_EQ(page.pictures, (std::vector<std::string>{"data:image/png;base64,iVBORw0KGgo=",
                                                       "data:image/png;base64,iVBORw0KGgp="}));
    EXPECT_NE(page.text.find("|Roll graph|\n|No <roll> graph.|"), std::string::npos) << page.text;
}

}  // namespace

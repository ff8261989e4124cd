/*
 * Turns a stored test into the plain data of the report page. BuildReportPage works on a clone of
 * the test, lets DetailsDesktop work out the channel lines and the verdict, passes them to
 * ExternalReportPreparator in a Source record and fills the corporate form last.
 * AddExplanationPage is a separate step that a caller applies to a page it already has.
 */
#include "app/screens/details/ReportPage.h"

#include "app/screens/details/DetailsDesktop.h"
#include "records/QuenrixUtils.h"
#include "records/exports/TestCloner.h"

namespace Quenrix {

void SetReportScreen(ReportPage& page, bool isFirst, const UserData* user, std::int64_t unixNow)
{
    // The layout is chosen even without a user; only the form fields below need one.
    page.firstScreen = isFirst;
    if (!user)
        return;
    const DateTime today = QuenrixUtils::UnixToLocal(unixNow);
    // Month and day are padded to two digits: 5 March 2024 reads "2024/03/05".
    page.corp_curtime = QStringLiteral("%1/%2/%3")
                            .arg(today.Year())
                            .arg(today.Month(), 2, 10, QLatin1Char('0'))
                            .arg(today.Day(), 2, 10, QLatin1Char('0'));
    page.corp_name = user->fullName;
    page.corp_sex = user->gender;
    page.corp_passport = user->passport;
    page.corp_date_birth = user->date_of_birth;
    page.corp_address = user->clinic_address;
    page.corp_clinic = user->clinic_name;
    page.corp_doctor_name = user->doctors_name;
}

void AddExplanationPage(ReportPage& page, const std::vector<ExplanationLine>& lines,
                        const QString& sampleName,
                        const std::function<QString(const QString&)>& translate)
{
    // The sample name replaces %1 in the translated title, so every translation has to keep that
    // marker.
    page.explanationTitle = translate(QStringLiteral("why.page.title")).arg(sampleName);
    page.explanation = RenderLines(lines, translate, QStringLiteral("      "));
}

QString SampleNameOf(const CompletedTests& test)
{
    return QuenrixUtils::WithoutNuls(test.cartridgeID);
}

ReportPage BuildReportPage(const CompletedTests& test, const BasicParamsData& settings,
                           const UserData* currentUser,
                           const std::function<QString(const QString&)>& translate, bool isRaw,
                           std::int64_t unixNow, bool isExternal)
{
    // An empty `translate` is replaced by a function that returns the key itself, since calling an
    // empty std::function throws.
    const auto tr = translate ? translate : [](const QString& key) { return key; };
    // Remembered before cloning: the clone's sample is dropped again below when the input had
    // none, and FillContent is told which case it was.
    const bool hadSample = test.sample.has_value();
    CompletedTests myTest = TestCloner::CloneTest(
        test, currentUser ? currentUser->username : QString(), [unixNow] { return unixNow; });
    if (!hadSample)
        myTest.sample.reset();
    // Has to come before FillContent and ThresholdOf, which read the clone. The caller's test
    // stays as it was.
    if (isExternal)
        DetailsDesktop::ApplyExternal(myTest);

    const DetailsDesktop::Content content =
        DetailsDesktop::FillContent(myTest, hadSample, false, settings.isThreeCovidNew, tr);
    ExternalReportPreparator::Source source;
    for (int c = 0; c < 4; ++c) {
        source.typeNames[c] = content.lines[c].typeName;
        source.colourFlags[c] = content.lines[c].colourFlag;
    }
    source.results = content.words;
    source.verdict = content.verdict;
    source.foundVirus = content.foundVirus;
    source.resultKey = content.resultKey;
    source.isRaw = isRaw;
    source.smoothingAlgorithm = settings.curSmoothAlg;
    source.threshold = DetailsDesktop::ThresholdOf(myTest, isExternal);
    // The curves built here serve only to give the scale maximum for the label; without curves the
    // label keeps its default.
    if (const auto curves = DetailsDesktop::BuildCurves(
            myTest, source.colourFlags, isRaw, source.smoothingAlgorithm, source.threshold))
        source.maxLabel = DetailsDesktop::MaxLabelText(curves->scaleMax);

    ReportPage page;
    ExternalReportPreparator::Prepare(source, &myTest, page, tr);
    SetReportScreen(page, true, currentUser, unixNow);
    return page;
}

} // namespace Quenrix

/*
 * Turns the explanation of a test result into lines, each a key with parameters, and turns those
 * lines into text through a translator function. ExplainReviewedTest chooses the smoother and
 * hands over to ExplainTestLines, which branches on how the run ended; a completed run goes
 * through ExplainTest to ExplanationLines, which calls ChannelLines for the part about each
 * channel. Building lines never translates anything: words stay keys until RenderLine resolves
 * them, so the same lines can be rendered in several languages. The only shared state is the
 * English lookup table, built on first use and constant afterwards.
 */
#include "records/ExplanationText.h"

#include "records/QuenrixUtils.h"

#include <QHash>

#include <cmath>
#include <utility>

namespace Quenrix {

namespace {

// Marks a literal as a localization key for the key-coverage check.
constexpr const char* TrKey(const char* key)
{
    return key;
}

// The %1, %2 and so on in `english` are filled in the order of a line's args, so changing the
// numbering here means changing the matching Line() call too. Keys are read as Latin-1, the texts
// as UTF-8.
struct KeyText {
    const char* key;
    const char* english;
};

// The English texts; translations/quenrix_en.ts holds the same (a test keeps them equal).
constexpr KeyText kTexts[] = {
    {TrKey("why.title"), "Why this result?"},
    {TrKey("why.hide"), "Hide the reasons"},
    {TrKey("why.page.title"), "Why this result? (%1)"},
    {TrKey("why.algorithm"), "Smoothing: %1, version %2"},
    {TrKey("why.algorithm.stored"), "Smoothing: none, the results as the file stores them"},
    {TrKey("why.channel"), "Channel %1 (%2): %3"},
    {TrKey("why.rule.noTarget"), "no target on this channel, not interpreted"},
    {TrKey("why.rule.stored"), "the result as the file stores it"},
    {TrKey("why.rule.kept"), "this smoother keeps the result the file stores"},
    {TrKey("why.rule.mismatch"),
     "the stored result does not follow from the measured points with this smoother, which "
     "gives %1"},
    {TrKey("why.rule.aboveThreshold"),
     "the sustained rise passed the threshold %1 at %2 s (Cq %3 min); its maximum is %4"},
    {TrKey("why.rule.notAboveThreshold"),
     "the sustained rise reached %1, not above the threshold %2: no crossing"},
    {TrKey("why.rule.shortRun"), "no crossing in a run of %1 s, which is at most %2 s: negative"},
    {TrKey("why.rule.crossingEarly"), "crossing at %1 s, earlier than %2 s: invalid"},
    {TrKey("why.rule.crossingInWindow"), "crossing at %1 s, from %2 s to %3 s: positive"},
    {TrKey("why.rule.crossingLate"), "crossing at %1 s, later than %2 s: invalid"},
    {TrKey("why.rule.noCrossingRising"),
     "no crossing in %1 s, but the curve still rises late in the run (slope %2): invalid"},
    {TrKey("why.rule.noCrossingFlat"), "no crossing in %1 s and no late rise: negative"},
    {TrKey("why.maximum"), "curve maximum %1"},
    {TrKey("why.belowFloor"), "the curve stays at or below %1, so no crossing is searched"},
    {TrKey("why.ignored.noTarget"), "Channel %1 is positive but has no target: not counted"},
    {TrKey("why.ignored.threeTarget"),
     "Channel %1 (%2) is positive but not reported: the three-target rule decides"},
    {TrKey("why.control.positive"), "Internal control: channel %1 is positive, the run is valid"},
    {TrKey("why.control.notPositive"),
     "Internal control: no control channel is positive, the run is not valid"},
    {TrKey("why.control.none"), "Internal control: no channel carries it, the run is not valid"},
    {TrKey("why.three.off"),
     "Three-target rule: %1 covid channels, K = 0: each positive covid channel counts"},
    {TrKey("why.three.reported"),
     "Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid reported "
     "once, no other target"},
    {TrKey("why.three.notReported"),
     "Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid not "
     "reported, no other target"},
    {TrKey("why.three.never"),
     "Three-target rule: K = %1 reports no target (%2 of %3 covid channels positive)"},
    {TrKey("why.verdict.detected"), "Verdict: positive, detected: %1"},
    {TrKey("why.verdict.negative"), "Verdict: negative, nothing detected and the control is valid"},
    {TrKey("why.verdict.invalid"),
     "Verdict: invalid, nothing detected and the control is not valid"},
    {TrKey("why.verdict.noSample"), "No measurement: no verdict"},
    {TrKey("why.run.aborted"),
     "The run was stopped before its end: its curves are partial and give no result"},
    {TrKey("why.run.error"),
     "The run ended in a device error: its curves are partial and give no result"},
    {TrKey("why.run.inProgress"), "The run is still in progress: no final verdict yet"},
};

// The English of the existing words the lines take as parameters (as quenrix_en.ts has them).
constexpr KeyText kWords[] = {
    {"positive", "Positive"},
    {"negative", "Negative"},
    {"Invalid", "Invalid"},
    {"Valid", "Valid"},
    {"unknown", "Unknown"},
    {"IPC_Valid", "IPC valid"},
    {"IPC_Invalid", "IPC invalid"},
    {"IPC_Unknown", "IPC unknown"},
    {"covid", "SARS-CoV-2"},
    {"fluA", "Influenza A"},
    {"fluB", "Influenza B"},
    {"ipc", "IPC"},
    {"GBS", "GBS"},
    {"CT", "CT"},
    {"NG", "NG"},
    {"MTB", "MTB"},
    {"MG", "MG"},
    {"none", "None"},
};

// Merges both tables into one lookup. The function-local static is initialised once, even when
// several threads make the first call together. Lookup is case-sensitive, so "Invalid" and
// "positive" have to be spelled just as listed.
const QHash<QString, QString>& EnglishTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const KeyText& k : kTexts)
            t.insert(QString::fromLatin1(k.key), QString::fromUtf8(k.english));
        // insert() replaces an existing entry, so a key present in both tables would end up with
        // the text from kWords.
        for (const KeyText& k : kWords)
            t.insert(QString::fromLatin1(k.key), QString::fromUtf8(k.english));
        return t;
    }();
    return table;
}

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// Leaving `keys` empty is what tells RenderLine to insert the text as it is, untranslated.
ExplanationArg Text(const QString& text)
{
    return ExplanationArg{text, {}};
}

// Whole values are shown without decimals, others with four significant digits: 1500.0 gives
// "1500", 12.3456 gives "12.35" and 12345.6 gives "1.235e+04". The 1e9 limit keeps the cast to
// long long in range, and the isfinite test keeps NaN and infinity away from it; these take the
// second path.
ExplanationArg Number(double value)
{
    if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 1e9)
        return Text(QString::number(static_cast<long long>(value)));
    return Text(QString::number(value, 'g', 4));
}

// Carries a key instead of finished text, so the word follows the language of the translator used
// at rendering.
ExplanationArg Word(const QString& key)
{
    return ExplanationArg{{}, {key}};
}

// The localization key of a target's display name.
QString TargetKey(ChannelType type)
{
    // Apart from IPC, the name from TypeName() itself serves as the key, so a new target type
    // needs an entry under that exact name in kWords and the translations. Without one,
    // EnglishText gives back the bare name.
    return type == ChannelType::IPC ? Key("ipc") : QString::fromLatin1(TypeName(type));
}

// Unknown and None share the key "unknown", as does any value outside the enumeration. There is no
// default label, so compilers that check switches over enums can warn when a new state is added.
QString StateKey(SampleState state)
{
    switch (state) {
    case SampleState::Positive:
        return Key("positive");
    case SampleState::Negative:
        return Key("negative");
    case SampleState::Valid:
        return Key("Valid");
    case SampleState::Invalid:
        return Key("Invalid");
    case SampleState::IPC_Valid:
        return Key("IPC_Valid");
    case SampleState::IPC_Invalid:
        return Key("IPC_Invalid");
    case SampleState::IPC_Unknown:
        return Key("IPC_Unknown");
    case SampleState::Unknown:
    case SampleState::None:
        break;
    }
    return Key("unknown");
}

// The order of `args` binds them to the placeholders of the key's text. Lines about the whole test
// leave `channel` at -1.
ExplanationLine Line(const char* key, std::vector<ExplanationArg> args = {}, int channel = -1)
{
    return ExplanationLine{Key(key), std::move(args), channel};
}

// Appends to `out` a heading line, then the line for the rule that decided, and for the
// curve-shape rules also the curve maximum and possibly the floor. The heading has to come first,
// because the detail lines name no channel and are read as belonging to the heading above them.
void ChannelLines(const ChannelExplanation& e, std::vector<ExplanationLine>& out)
{
    using namespace ShapeLimits;
    const int c = e.channel;
    // Channels count from 0 in the data and from 1 in the text: channel 0 reads "Channel 1". The
    // line's own `channel` field keeps the zero-based `c`.
    const ExplanationArg number = Text(QString::number(c + 1));
    out.push_back(
        Line("why.channel", {number, Word(TargetKey(e.type)), Word(StateKey(e.state))}, c));
    const double run = e.runSeconds;
    // The 0 only stands in for a missing crossing. Of the rules below, only AboveThreshold and the
    // three Crossing rules print this value.
    const double crossing = e.crossingSeconds.value_or(0);
    switch (e.rule) {
    case ChannelRule::NoTarget:
        out.push_back(Line("why.rule.noTarget", {}, c));
        return;
    case ChannelRule::Stored:
        out.push_back(Line("why.rule.stored", {}, c));
        return;
    case ChannelRule::Kept:
        out.push_back(Line("why.rule.kept", {}, c));
        return;
    // The heading already shows the state in `e.state`; this line adds the recomputed one, so the
    // reader sees both.
    case ChannelRule::Mismatch:
        out.push_back(Line("why.rule.mismatch", {Word(StateKey(e.recomputed))}, c));
        return;
    // Cq is the crossing time in whole minutes, rounded down: a crossing at 754 s gives 754 / 60 =
    // 12.57, shown as 12. The maximum is part of this text, so the case returns before the
    // separate maximum line.
    case ChannelRule::AboveThreshold:
        out.push_back(Line("why.rule.aboveThreshold",
                           {Number(e.threshold), Number(crossing),
                            Number(std::floor(crossing / 60.0)), Number(e.curveMaximum)},
                           c));
        return;
    // The maximum comes before the threshold here, the other way round from AboveThreshold,
    // because the text names them in that order.
    case ChannelRule::NotAboveThreshold:
        out.push_back(
            Line("why.rule.notAboveThreshold", {Number(e.curveMaximum), Number(e.threshold)}, c));
        return;
    // From this case on the rules judge the shape of the curve; they break instead of returning,
    // so that the maximum line after the switch follows them.
    case ChannelRule::ShortRun:
        out.push_back(Line("why.rule.shortRun", {Number(run), Number(kShortRun)}, c));
        break;
    case ChannelRule::CrossingEarly:
        out.push_back(
            Line("why.rule.crossingEarly", {Number(crossing), Number(kEarliestCrossing)}, c));
        break;
    case ChannelRule::CrossingInWindow:
        out.push_back(Line("why.rule.crossingInWindow",
                           {Number(crossing), Number(kEarliestCrossing), Number(kLatestCrossing)},
                           c));
        break;
    case ChannelRule::CrossingLate:
        out.push_back(
            Line("why.rule.crossingLate", {Number(crossing), Number(kLatestCrossing)}, c));
        break;
    case ChannelRule::NoCrossingRising:
        out.push_back(Line("why.rule.noCrossingRising", {Number(run), Number(e.lateSlope)}, c));
        break;
    case ChannelRule::NoCrossingFlat:
        out.push_back(Line("why.rule.noCrossingFlat", {Number(run)}, c));
        break;
    }
    // The curve-shape rules: the maximum, and why a low curve never crosses.
    out.push_back(Line("why.maximum", {Number(e.curveMaximum)}, c));
    // The floor text says that no crossing is searched, which would contradict a line that reports
    // one, so it is added only when there is no crossing.
    if (e.belowFloor && !e.crossingSeconds)
        out.push_back(Line("why.belowFloor", {Number(kCrossingFloor)}, c));
}

} // namespace

// The order of the blocks is the order shown: smoother, channels, positives not counted, internal
// control, three-target rule, and the verdict last.
std::vector<ExplanationLine> ExplanationLines(const Explanation& ex)
{
    std::vector<ExplanationLine> out;
    // Without a sample there is nothing to explain but its absence, so this is the only line. The
    // return also means that the NoSample case in the last switch is never reached with work to
    // do.
    if (ex.rule == VerdictRule::NoSample) {
        out.push_back(Line("why.verdict.noSample"));
        return out;
    }
    if (ex.algorithm == kStoredStates)
        out.push_back(Line("why.algorithm.stored"));
    else
        out.push_back(Line("why.algorithm", {Text(QString::fromLatin1(SmootherName(ex.algorithm))),
                                             Text(QString::number(ex.algorithmVersion))}));
    for (const ChannelExplanation& e : ex.channels)
        ChannelLines(e, out);

    // `c` indexes both `ignoredPositive` and `ex.channels`, so entry c of each must describe the
    // same channel. The channel's type tells the two reasons apart: no target at all, or a target
    // left to the three-target rule.
    for (int c = 0; c < kChannels; ++c) {
        if (!ex.ignoredPositive[c])
            continue;
        const ExplanationArg number = Text(QString::number(c + 1));
        if (ex.channels[c].type == ChannelType::none)
            out.push_back(Line("why.ignored.noTarget", {number}, c));
        else
            out.push_back(
                Line("why.ignored.threeTarget", {number, Word(TargetKey(ex.channels[c].type))}, c));
    }

    // `validChannel` is read only in the ControlPositive case, where it is a zero-based channel
    // number and shown plus one.
    switch (ex.control.rule) {
    case ControlRule::ControlPositive:
        out.push_back(
            Line("why.control.positive", {Text(QString::number(ex.control.validChannel + 1))}));
        break;
    case ControlRule::ControlNotPositive:
        out.push_back(Line("why.control.notPositive"));
        break;
    case ControlRule::NoControlChannel:
        out.push_back(Line("why.control.none"));
        break;
    }

    const ThreeTargetExplanation& three = ex.threeTarget;
    // K = 0 is tested first and gets its own text whatever `needed` holds. An absent `needed` is
    // handled next, so the last branch can dereference it. The reported and notReported texts take
    // the same four parameters in the same order, which lets one call serve both.
    if (three.applies) {
        const ExplanationArg k = Text(QString::number(three.k));
        const ExplanationArg positives = Text(QString::number(three.positives));
        const ExplanationArg channels = Text(QString::number(three.covidChannels));
        if (three.k == 0)
            out.push_back(Line("why.three.off", {channels}));
        else if (!three.needed)
            out.push_back(Line("why.three.never", {k, positives, channels}));
        else
            out.push_back(Line(three.reported ? "why.three.reported" : "why.three.notReported",
                               {k, positives, channels, Text(QString::number(*three.needed))}));
    }

    switch (ex.rule) {
    case VerdictRule::TargetsDetected: {
        // Targets found on several channels are named once, in the order of first appearance: the
        // keys covid, fluA, covid become covid, fluA and render in English as "SARS-CoV-2,
        // Influenza A".
        ExplanationArg targets;
        for (ChannelType type : ex.verdict.detected) {
            const QString key = TargetKey(type);
            if (!targets.keys.contains(key))
                targets.keys << key;
        }
        out.push_back(Line("why.verdict.detected", {targets}));
        break;
    }
    case VerdictRule::NothingDetectedControlValid:
        out.push_back(Line("why.verdict.negative"));
        break;
    case VerdictRule::NothingDetectedControlInvalid:
        out.push_back(Line("why.verdict.invalid"));
        break;
    case VerdictRule::NoSample:
        break;
    }
    return out;
}

// A completed run without a sample still gets an explanation: ExplainResult is then called with a
// null pointer. Only the way the run ended leads to nullopt.
std::optional<Explanation> ExplainTest(const CompletedTests& test, int threeCovidRule,
                                       int algorithm)
{
    if (RunEndOf(test) != RunEnd::Completed)
        return std::nullopt;
    const Sample* sample = test.sample ? &*test.sample : nullptr;
    return ExplainResult(sample, QuenrixUtils::ChannelTypesOf(test), threeCovidRule, algorithm);
}

std::vector<ExplanationLine> ExplainTestLines(const CompletedTests& test, int threeCovidRule,
                                              int algorithm)
{
    switch (RunEndOf(test)) {
    case RunEnd::Aborted:
        return {Line("why.run.aborted")};
    case RunEnd::Error:
        return {Line("why.run.error")};
    case RunEnd::InProgress: {
        // A crossing found while the run goes on stands; say why for those channels alone.
        std::vector<ExplanationLine> lines{Line("why.run.inProgress")};
        if (!test.sample)
            return lines;
        // ExplainResult is called directly because ExplainTest returns nullopt for a run in
        // progress. The smoother, control, three-target and verdict parts of the explanation are
        // left out here.
        const Explanation ex = ExplainResult(&*test.sample, QuenrixUtils::ChannelTypesOf(test),
                                             threeCovidRule, algorithm);
        for (const ChannelExplanation& e : ex.channels) {
            if (e.state == SampleState::Positive && e.rule != ChannelRule::NoTarget)
                ChannelLines(e, lines);
        }
        return lines;
    }
    case RunEnd::Completed:
        break;
    }
    // Only a completed run gets past the switch, and for that ExplainTest always returns a value,
    // so the optional can be dereferenced. A new RunEnd value must be handled in the switch to
    // keep this true.
    return ExplanationLines(*ExplainTest(test, threeCovidRule, algorithm));
}

// For a test that is not external, `chosenAlgorithm` is ignored and kRunSmoother is used.
std::vector<ExplanationLine> ExplainReviewedTest(const CompletedTests& test, int threeCovidRule,
                                                 int chosenAlgorithm, bool isExternal)
{
    if (!isExternal)
        return ExplainTestLines(test, threeCovidRule, kRunSmoother);
    // A .csv is smoothed with the chosen algorithm when it is loaded, a .qxd shown as stored:
    // the chosen one explains the states only when it gives every one of them again.
    int algorithm = chosenAlgorithm;
    // A single mismatching channel switches the whole test to kStoredStates, because the lines
    // name one smoother for all channels. For a run that did not complete there is no explanation
    // to check, and the chosen algorithm is passed on unchanged.
    if (const std::optional<Explanation> ex = ExplainTest(test, threeCovidRule, algorithm)) {
        for (const ChannelExplanation& e : ex->channels) {
            if (e.rule == ChannelRule::Mismatch)
                algorithm = kStoredStates;
        }
    }
    return ExplainTestLines(test, threeCovidRule, algorithm);
}

// Each arg() call fills the lowest-numbered placeholder left, so args go in one after another:
// "Channel %1 (%2): %3" with the text "2" and the keys covid and positive gives "Channel 2
// (SARS-CoV-2): Positive" in English. Inserted text must not contain a %1-style mark itself, or
// the next call would fill that. `tr` must hold a callable, since calling an empty std::function
// throws.
QString RenderLine(const ExplanationLine& line, const Translator& tr)
{
    QString text = tr(line.key);
    for (const ExplanationArg& arg : line.args) {
        if (arg.keys.isEmpty()) {
            text = text.arg(arg.text);
            continue;
        }
        QStringList words;
        for (const QString& key : arg.keys)
            words << tr(key);
        text = text.arg(words.join(QStringLiteral(", ")));
    }
    return text;
}

// Recognises details by key alone. A new detail line needs a key starting with "why.rule." or an
// entry here, or it will be rendered without the indent.
bool IsDetailLine(const ExplanationLine& line)
{
    return line.key.startsWith(QStringLiteral("why.rule."))
           || line.key == QStringLiteral("why.maximum")
           || line.key == QStringLiteral("why.belowFloor");
}

// Rows are joined with newlines between them and none at the end; an empty list gives an empty
// string.
QString RenderLines(const std::vector<ExplanationLine>& lines, const Translator& tr,
                    const QString& detailIndent)
{
    QStringList rows;
    for (const ExplanationLine& line : lines)
        rows << (IsDetailLine(line) ? detailIndent : QString()) + RenderLine(line, tr);
    return rows.join(u'\n');
}

QString EnglishText(const QString& key)
{
    return EnglishTable().value(key, key);
}

// The lambda captures nothing, so the returned translator can be kept and copied freely.
Translator EnglishTranslator()
{
    return [](const QString& key) { return EnglishText(key); };
}

// Reads the arrays rather than EnglishTable(), so the result has a fixed order, texts first and
// then words, and would show a key listed twice; a QHash gives neither.
std::vector<std::pair<QString, QString>> ExplanationKeys()
{
    std::vector<std::pair<QString, QString>> keys;
    for (const KeyText& k : kTexts)
        keys.emplace_back(QString::fromLatin1(k.key), QString::fromUtf8(k.english));
    for (const KeyText& k : kWords)
        keys.emplace_back(QString::fromLatin1(k.key), QString::fromUtf8(k.english));
    return keys;
}

// Returns the key and not the text, so the caller has to pass it through its translator.
QString WhyThisResultKey()
{
    return Key("why.title");
}

} // namespace Quenrix

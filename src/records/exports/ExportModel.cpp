/*
 * Derives from one archived test everything the export formats state about it. OutcomeOf does the
 * main work in a fixed order: how the run ended, the verdict, the result of each channel with a
 * target, the explanations, and last the summary sentence. Each step reads what the earlier ones
 * stored, above all whether a verdict exists. The small functions beside it supply identifiers,
 * names and cleaned text, and keep no state apart from constants.
 */
#include "records/exports/ExportModel.h"

#include "records/ExplanationText.h"
#include "records/QuenrixUtils.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

namespace Quenrix {

namespace {

// Maps type1 to type4 onto indexes 0 to 3, the same index that selects the channel's state and
// threshold time in the sample.
const AnalizType* TypesOf(const CompletedTests& test, AnalizType (&types)[kChannels])
{
    types[0] = test.type1;
    types[1] = test.type2;
    types[2] = test.type3;
    types[3] = test.type4;
    return types;
}

// Detected for a positive channel; a target that is not positive reads as not detected only
// when the internal control proved the run valid, otherwise the run cannot tell.
ChannelResult TargetResult(SampleState state, const Verdict& verdict)
{
    if (state == SampleState::Positive)
        return ChannelResult::Detected;
    if (!verdict.isValid || state != SampleState::Negative)
        return ChannelResult::Invalid;
    return ChannelResult::NotDetected;
}

// The control is judged by its own state alone, without the verdict that TargetResult consults.
ChannelResult ControlResult(SampleState state)
{
    switch (state) {
    case SampleState::Positive:
        return ChannelResult::Detected;
    case SampleState::Negative:
        return ChannelResult::NotDetected;
    default:
        return ChannelResult::Invalid;
    }
}

// Several channels can detect the same type, so repeats are dropped while the order of first
// appearance stays: covid, covid, fluA reads as two names.
QString DetectedText(const std::vector<ChannelType>& detected)
{
    QStringList names;
    for (ChannelType type : detected) {
        const QString name = QString::fromLatin1(TypeName(type));
        if (!names.contains(name))
            names << name;
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

QString TargetName(AnalizType target)
{
    return QString::fromLatin1(TypeName(QuenrixUtils::AnalizTypeToSampleParam(target)));
}

QString TestKey(const CompletedTests& test)
{
    return test.deviceID + u'/' + QString::number(test.timeDateUnix);
}

QString SampleName(const CompletedTests& test)
{
    return QuenrixUtils::WithoutNuls(test.cartridgeID);
}

QString DeviceSerial(const CompletedTests& test, const ExportContext& context)
{
    // The lookup is optional and may answer with an empty text; in both cases the device key
    // stands in.
    const QString serial =
        context.manufacturerName ? context.manufacturerName(test.deviceID) : test.deviceID;
    return serial.isEmpty() ? test.deviceID : serial;
}

QString ChannelColour(int channel)
{
    static const char* const colours[kChannels] = {"red", "yellow", "blue", "green"};
    // The clamp keeps the array access in bounds: a negative channel reads as the first colour,
    // one past the end as the last.
    return QString::fromLatin1(colours[std::clamp(channel, 0, kChannels - 1)]);
}

QString StartIso(const CompletedTests& test)
{
    return QDateTime::fromSecsSinceEpoch(test.timeDateUnix, Qt::UTC).toString(Qt::ISODate);
}

QString StableUuid(const QString& text)
{
    // A fixed namespace of our own, so the same test always gets the same identifiers.
    static const QUuid ns(QStringLiteral("{6f1d4c1e-5b7a-4f0e-9a53-2c8e0d7b9a41}"));
    // The UUID is a hash of the namespace and the text, so changing either the namespace or the
    // way callers build the text gives already exported tests new identifiers.
    return QUuid::createUuidV5(ns, text.toUtf8()).toString(QUuid::WithoutBraces);
}

QString PrintableText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // Works on UTF-16 units; surrogates lie far above U+0020, so characters outside the basic
        // plane pass through whole.
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r')
            out += ch;
    }
    return out;
}

QString AssayCode(const CompletedTests& test)
{
    return test.preset ? test.preset->code : QString();
}

TestOutcome OutcomeOf(const CompletedTests& test, const ExportContext& context)
{
    TestOutcome outcome;
    outcome.end = RunEndOf(test);
    outcome.hasSample = test.sample.has_value();
    // Only a run that reached its end has results; one still running has none yet.
    if (outcome.end == RunEnd::Completed)
        outcome.verdict = ResultVerdict(test, context.threeCovidRule);
    static const TargetCodes builtIn = TargetCodes::BuiltIn();
    // Both branches are const objects of the same type, so this binds a reference without copying.
    // The table stays alive through the context for the duration of the call.
    const TargetCodes& codes = context.codes ? *context.codes : builtIn;

    AnalizType types[kChannels];
    TypesOf(test, types);
    // Combined covid needs both the option and an assay whose channels qualify; otherwise each
    // covid channel is judged separately like other targets.
    const bool combinedCovid =
        context.threeCovidRule > 0
        && CovidNumberDetector::IsThreeCovid(QuenrixUtils::ChannelTypesOf(test));
    for (int c = 0; c < kChannels; ++c) {
        // Channels without a target are left out, so a position in outcome.channels need not equal
        // the channel number. Use the `channel` member to match them, as the explanation step
        // below does.
        if (QuenrixUtils::AnalizTypeToSampleParam(types[c]) == ChannelType::none)
            continue;
        ChannelOutcome channel;
        channel.channel = c;
        channel.target = types[c];
        channel.code = codes.CodeOf(types[c], AssayCode(test));
        // Without a verdict or a sample the channel is still listed with its target and code, but
        // keeps the default result NotDone.
        if (outcome.verdict && test.sample) {
            const SampleState state = test.sample->States[c];
            const Verdict& verdict = *outcome.verdict;
            if (types[c] == AnalizType::IPC) {
                channel.result = ControlResult(state);
            } else if (combinedCovid && types[c] == AnalizType::covid) {
                // The rule decides covid over all its channels together: every covid channel
                // carries the combined answer, so no channel contradicts the verdict.
                const bool found = std::count(verdict.detected.begin(), verdict.detected.end(),
                                              ChannelType::Covid19)
                                   > 0;
                channel.result = found             ? ChannelResult::Detected
                                 : verdict.isValid ? ChannelResult::NotDetected
                                                   : ChannelResult::Invalid;
            } else {
                channel.result = TargetResult(state, verdict);
            }
            const std::optional<DateTimeOffset>& time = test.sample->ThresholdTimes[c];
            // Both conditions are needed: under the combined rule a channel can read Detected
            // although its own curve is not positive, and such a channel must not report a Cq. A
            // crossing that gives no positive minute count is left out too.
            if (state == SampleState::Positive && channel.result == ChannelResult::Detected && time
                && CqMinutes(*time) > 0) {
                channel.cqMinutes = CqMinutes(*time);
                // The cast comes before the division so that fractions of a second are kept,
                // unlike in the whole minutes above.
                channel.thresholdSeconds =
                    static_cast<double>(time->UtcTicks()) / DateTime::TicksPerSecond;
            }
        }
        outcome.channels.push_back(channel);
    }

    if (context.explain && outcome.verdict) {
        const Translator english = EnglishTranslator();
        // Without a review algorithm the run smoother is used, and the last argument tells the
        // explanation whether an algorithm was chosen explicitly.
        for (const ExplanationLine& line : ExplainReviewedTest(
                 test, context.threeCovidRule, context.reviewAlgorithm.value_or(kRunSmoother),
                 context.reviewAlgorithm.has_value())) {
            const QString text = RenderLine(line, english);
            const auto it = std::find_if(
                outcome.channels.begin(), outcome.channels.end(),
                [&](const ChannelOutcome& channel) { return channel.channel == line.channel; });
            // A line for a listed channel goes to that channel and a negative channel number marks
            // a line about the whole test. A line for a channel that was left out above is
            // dropped.
            if (it != outcome.channels.end())
                it->explanation << text;
            else if (line.channel < 0)
                outcome.explanation << text;
        }
    }

    // Without a verdict the sentence gives the reason. Completed can still occur here, because
    // ResultVerdict may return none for a finished run.
    if (!outcome.verdict) {
        switch (outcome.end) {
        case RunEnd::Aborted:
            outcome.verdictText = QStringLiteral("No result: the run was stopped before its end");
            break;
        case RunEnd::Error:
            outcome.verdictText =
                QStringLiteral("No result: the run ended in device error %1").arg(test.errorCode);
            break;
        case RunEnd::InProgress:
            outcome.verdictText = QStringLiteral("No result: the run is still in progress");
            break;
        case RunEnd::Completed:
            outcome.verdictText = QStringLiteral("No result: the test holds no measurement");
            break;
        }
    } else if (outcome.verdict->kind == VerdictKind::Positive) {
        outcome.verdictText =
            QStringLiteral("Positive: %1 detected").arg(DetectedText(outcome.verdict->detected));
    } else if (outcome.verdict->kind == VerdictKind::Negative) {
        outcome.verdictText =
            QStringLiteral("Negative: no target detected, internal control valid");
    } else {
        outcome.verdictText =
            QStringLiteral("Invalid: internal control not detected, no target detected");
    }
    return outcome;
}

} // namespace Quenrix

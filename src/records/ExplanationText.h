#pragma once

#include "analysis/Explanation.h"
#include "records/RunOutcome.h"
#include "records/store/StoreRecords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The explanation of a result as lines of text: each line a localization key with its
// parameters, so the "Why this result?" panels show it in the operator's language and the
// exports and the certificate's second page in English (the built-in English texts, the same
// as the English translation). A run that did not complete is explained by how it ended alone:
// its partial curves decide nothing.
namespace Quenrix {

using Translator = std::function<QString(const QString&)>;

// One parameter: a plain text, or keys whose translations are joined with ", ".
struct ExplanationArg {
    QString text;
    QStringList keys;

    friend bool operator==(const ExplanationArg&, const ExplanationArg&) = default;
};

struct ExplanationLine {
    QString key;
    std::vector<ExplanationArg> args;
    int channel = -1; // the optical channel the line is about; -1 for the test as a whole

    friend bool operator==(const ExplanationLine&, const ExplanationLine&) = default;
};

// The smoother a stored test's states came from: every run is smoothed by the threshold
// crossing when it ends.
inline constexpr int kRunSmoother = 0;

// The lines of an explanation of a completed run.
std::vector<ExplanationLine> ExplanationLines(const Explanation& explanation);

// The lines for a test: by how its run ended, and for a completed run its explanation under
// smoother `algorithm` (kStoredStates when its states are shown as stored). A run in progress
// says so, with the reasons of the channels already positive.
std::vector<ExplanationLine> ExplainTestLines(const CompletedTests& test, int threeCovidRule,
                                              int algorithm);
// The lines for a test under review: an archived one as its run was smoothed; a file loaded
// for review (`isExternal`) under the chosen algorithm where that gives its states, else as
// stored.
std::vector<ExplanationLine> ExplainReviewedTest(const CompletedTests& test, int threeCovidRule,
                                                 int chosenAlgorithm, bool isExternal);
// The explanation of a test's result; nullopt for a run that did not complete.
std::optional<Explanation> ExplainTest(const CompletedTests& test, int threeCovidRule,
                                       int algorithm);

QString RenderLine(const ExplanationLine& line, const Translator& tr);
// A line that details its channel's line before it (the rule and its figures).
bool IsDetailLine(const ExplanationLine& line);
// The lines, one a row; detail lines start with `detailIndent`.
QString RenderLines(const std::vector<ExplanationLine>& lines, const Translator& tr,
                    const QString& detailIndent = {});

// The built-in English text of an explanation key (the key itself for any other text).
QString EnglishText(const QString& key);
Translator EnglishTranslator();
// Every key the lines use with its English text, for the translation check.
std::vector<std::pair<QString, QString>> ExplanationKeys();

// The key of the panels' control ("Why this result?").
QString WhyThisResultKey();

} // namespace Quenrix

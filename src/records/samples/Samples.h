#pragma once

#include "analysis/ChartSmooth.h"
#include "analysis/Sample.h"
#include "records/samples/ISampleSerializer.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace Quenrix {

// The shared sample workspace: a scratch list around one borrowed sample, through which the
// device element smooths a finished run, test saving writes sample files and result review
// (and the CLI's analyze) reads them. One process-wide instance (Instance()), UI thread only;
// tests may construct their own.
class Samples {
public:
    Samples();
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;

    static Samples& Instance();

    // The working set; both serializers hold a reference to it.
    std::vector<Sample> Instances;
    // The file that Serialize and Deserialize act on.
    QString FilePath;

    bool Add(const Sample& sample);
    void Clear();

    // Smooths the first sample with smoother `iAlgorythm` (0 ChartSmoothQuest, 1
    // ChartSmoothMath, 2 ChartSmoothAverage). False, changing nothing, when the list is
    // empty, the sample has no points or no threshold, or the number names no smoother.
    bool Smooth(int iAlgorythm);

    // Through the serializer of FilePath's extension (exact, case-sensitive); false with
    // LastError() when there is none or the serializer fails.
    bool Serialize();
    // False when FilePath names no existing file (Instances unchanged); otherwise empties
    // Instances and reads through the serializer of the extension.
    bool Deserialize();

    // The serializer for an extension with its dot, or nullptr.
    ISampleSerializer* Serializer(const QString& extension);
    // ".csv" for "dir/x.csv", "" when the name has no dot.
    static QString ExtensionOf(const QString& filePath);

    QString LastError() const { return lastError; }

private:
    std::vector<std::unique_ptr<IChartSmooth>> smoothers;
    std::map<QString, std::unique_ptr<ISampleSerializer>> serializers;
    QString lastError;
};

} // namespace Quenrix

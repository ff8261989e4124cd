/*
 * Holds a working list of samples with the tools that act on it. Smooth runs a smoother, chosen by
 * its number, over the first sample; Serialize and Deserialize pick a serializer by FilePath's
 * extension and pass it the path. These three clear lastError first and fill it when they fail, so
 * it speaks of the latest such call.
 */
#include "records/samples/Samples.h"

#include "records/samples/SampleSerializerCSV.h"
#include "records/samples/SampleSerializerQXD.h"

#include <QFileInfo>

namespace Quenrix {

Samples::Samples() : smoothers(CreateSmoothers())
{
    auto qxd = std::make_unique<SampleSerializerQXD>(Instances);
    auto csv = std::make_unique<SampleSerializerCSV>(Instances);
    // Extension() returns its string before emplace takes the pointer over, and std::move alone
    // moves nothing, so the order in which the two arguments are evaluated does not matter.
    serializers.emplace(qxd->Extension(), std::move(qxd));
    serializers.emplace(csv->Extension(), std::move(csv));
}

Samples& Samples::Instance()
{
    static Samples instance;
    return instance;
}

bool Samples::Add(const Sample& sample)
{
    Instances.push_back(sample);
    return true;
}

void Samples::Clear()
{
    Instances.clear();
}

bool Samples::Smooth(int iAlgorythm)
{
    lastError.clear();
    if (Instances.empty()) {
        lastError = QStringLiteral("no sample to smooth");
        return false;
    }
    Sample& sample = Instances.front();
    if (!sample.Points || !sample.Threshold) {
        lastError = QStringLiteral("the sample has no points or no threshold");
        return false;
    }
    if (iAlgorythm < 0 || static_cast<std::size_t>(iAlgorythm) >= smoothers.size()) {
        lastError = QStringLiteral("no smoothing algorithm %1").arg(iAlgorythm);
        return false;
    }
    return smoothers[static_cast<std::size_t>(iAlgorythm)]->Smooth(
        sample.Points.Edit(), sample.States, sample.ThresholdTimes, *sample.Threshold,
        sample.Channels);
}

ISampleSerializer* Samples::Serializer(const QString& extension)
{
    const auto it = serializers.find(extension);
    return it == serializers.end() ? nullptr : it->second.get();
}

QString Samples::ExtensionOf(const QString& filePath)
{
    // suffix() gives what follows the last dot: "run.1.qxd" becomes ".qxd", and a name ending in a
    // dot gives "" too.
    const QString suffix = QFileInfo(filePath).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

bool Samples::Serialize()
{
    lastError.clear();
    ISampleSerializer* serializer = Serializer(ExtensionOf(FilePath));
    if (!serializer) {
        lastError = QStringLiteral("%1: no sample format for the extension \"%2\"")
                        .arg(FilePath, ExtensionOf(FilePath));
        return false;
    }
    if (!serializer->Serialize(FilePath)) {
        lastError = serializer->LastError();
        return false;
    }
    return true;
}

bool Samples::Deserialize()
{
    lastError.clear();
    // Tested before the list is emptied, so a wrong path costs no samples; an extension without a
    // serializer is found only afterwards and leaves the list empty.
    if (!QFileInfo(FilePath).isFile()) {
        lastError = QStringLiteral("%1: no such file").arg(FilePath);
        return false;
    }
    Instances.clear();
    ISampleSerializer* serializer = Serializer(ExtensionOf(FilePath));
    if (!serializer) {
        lastError = QStringLiteral("%1: no sample format for the extension \"%2\"")
                        .arg(FilePath, ExtensionOf(FilePath));
        return false;
    }
    if (!serializer->Deserialize(FilePath)) {
        lastError = serializer->LastError();
        return false;
    }
    return true;
}

} // namespace Quenrix

#pragma once

#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The JSON form of the whole store, as `quenrix-cli store export` prints it and `store
// import` reads it: members by their record names in member order, enumerations as integers,
// NUL characters kept (\u0000), date-times as ISO 8601 text, numbers in their shortest
// round-trip form, indented by two spaces with one point row per line.
namespace Quenrix::StoreJson {

QByteArray Export(const StoreContent& store);

enum class Completeness {
    DefaultsForMissing, // an absent member takes its default
    AllRequired,        // an absent member is an error ("progress.users: missing")
};

// A member of the wrong type is an error naming its path (e.g.
// "progress.completedTests[3].sample.Points[2][1].RawY: must be a number").
std::optional<StoreContent> Import(const QByteArray& json, QString* error,
                                   Completeness completeness = Completeness::DefaultsForMissing);

} // namespace Quenrix::StoreJson

#pragma once

#include "SampleRecords.h"

#include <QJsonObject>

struct SampleData;
struct SampleTally;

// The records as the service's answers show them. The forms without a tally count for the one
// record; a list counts once and passes the tally to each record.
namespace SampleJson {

QJsonObject userJson(const SampleData& data, const SampleRecords::Account& account);
QJsonObject userJson(const SampleData& data, const SampleRecords::Account& account,
                     const SampleTally& tally);
QJsonObject packageJson(const SampleData& data, const SampleRecords::Package& package);
QJsonObject packageJson(const SampleRecords::Package& package, const SampleTally& tally);
QJsonObject keyJson(const SampleData& data, const SampleRecords::Key& key);
QJsonObject keyJson(const SampleData& data, const SampleRecords::Key& key,
                    const SampleTally& tally);
QJsonObject deviceJson(const SampleData& data, const SampleRecords::Device& device);
QJsonObject securityJson(const SampleRecords::Account& account);

} // namespace SampleJson

#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

struct SampleData;

// dashboard: the counts of what the signed-in account sees.
class SampleDashboard {
public:
    explicit SampleDashboard(const SampleData& data)
        : m_data(data) {}

    SampleHttpReply answer(const SampleRecords::Account& me) const;

private:
    const SampleData& m_data;
};

#include <gtest/gtest.h>

#include <QBuffer>
#include <cstring>
#include <set>

#include "analysis/ChannelLoad.h"
#include "mgsynth/MgBuilder.h"
#include "record/AnalysisWriter.h"
#include "record/MgLayout.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

// Every saved field of every channel gets its own value, so that a field that
// lands in the wrong place or channel shows.
TestRecord DistinctAnalysis() {
    TestRecord rec;
    int next = 1;
    for (int ch = 0; ch < kChannels; ++ch) {
        for (const mg::ChannelField& f : mg::kChannelFields) {
            const int32_t v = 1000 * (ch + 1) + next++;
            std::memcpy(mg::FieldIn(rec.Channel(ch), f), &v, 4);
        }
    }
    rec.currentChannel = 2;
    rec.analysisSaved = 1;
    rec.bodySpeed = 5100;
    rec.systemSpeed = 3900;
    return rec;
}

TEST(LayoutTable, FieldsAreDistinctAndInsideTheHeader) {
    std::set<int> offsets;
    for (int ch = 0; ch < kChannels; ++ch) {
        for (const mg::ChannelField& f : mg::kChannelFields) {
            const int at = f.Offset(ch);
            EXPECT_LT(at + 4, mg::kInstrBodySpeed);
            for (int b = 0; b < 4; ++b) EXPECT_TRUE(offsets.insert(at + b).second) << at;
        }
    }
    for (const mg::RecordI32& f : mg::kAnalysisRecordFields)
        for (int b = 0; b < 4; ++b) EXPECT_TRUE(offsets.insert(f.offset + b).second) << f.offset;
}

TEST(LayoutTable, WhatTheWriterStoresTheReaderGivesBack) {
    const TestRecord saved = DistinctAnalysis();
    QByteArray image = synth::MgBuilder().Bytes();
    WriteAnalysis(image, saved);
    QBuffer buffer(&image);
    buffer.open(QIODevice::ReadOnly);
    TestFile back;
    ASSERT_TRUE(back.ReadDevice(buffer, image.size()));
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelAnalysis expected = saved.Channel(ch);
        expected.bodySpeed = 5100;  // the speeds are the record's, for every channel
        expected.systemSpeed = 3900;
        EXPECT_EQ(std::memcmp(&back.data.Channel(ch), &expected, sizeof expected), 0) << ch;
    }
    EXPECT_EQ(back.data.currentChannel, 2);
    EXPECT_EQ(back.data.analysisSaved, 1);
}

TEST(CollectRecord, KeepsOnlyPlacedMarkersAndTheSelectedChannelsSpeeds) {
    TestRecord current;
    current.instrSystemSpeed = 4100;
    std::array<ChannelState, 3> states{};
    for (int ch = 0; ch < 3; ++ch) {
        ChannelState& c = states[static_cast<size_t>(ch)];
        c.channel = ch;
        c.headPos = 40;
        c.freeEndPos = 60;
        c.bottomPos = 200;
        c.exposedLength = 0.5f;
        c.totalLength = 3.0f;
        c.defectStart = {100, -5, 0};
        c.defectEnd = {0, 120, -1};
        c.filterHz = 2500 + ch;
        c.compactnessPct = 80 + ch;
        c.bodySpeed = 5000 + ch;
        c.systemSpeed = 4000 + ch;
    }
    states[1].headSet = states[1].bottomSet = 1;  // the free end is not placed
    const TestRecord rec = CollectRecord(current, states, 1);
    EXPECT_EQ(Each(rec, &ChannelAnalysis::headPos), (PerChannel<int32_t>{0, 40, 0}));
    EXPECT_EQ(rec.Channel(1).freeEndPos, 0);
    EXPECT_EQ(rec.Channel(1).bottomPos, 200);
    EXPECT_EQ(rec.Channel(1).exposedLength, 0.0f);
    EXPECT_EQ(rec.Channel(1).totalLength, 3.0f);
    EXPECT_EQ(rec.Channel(0).totalLength, 0.0f);
    EXPECT_EQ(rec.Channel(2).defectStart, (std::array<int32_t, 3>{100, 0, 0}));
    EXPECT_EQ(rec.Channel(2).defectEnd, (std::array<int32_t, 3>{0, 120, 0}));
    EXPECT_EQ(Each(rec, &ChannelAnalysis::filterHz), (PerChannel<int32_t>{2500, 2501, 2502}));
    EXPECT_EQ(Each(rec, &ChannelAnalysis::compactnessPct), (PerChannel<int32_t>{80, 81, 82}));
    EXPECT_EQ(rec.currentChannel, 1);
    EXPECT_EQ(rec.analysisSaved, 1);
    EXPECT_EQ(rec.bodySpeed, 5001);
    EXPECT_EQ(rec.systemSpeed, 4001);
    EXPECT_EQ(rec.instrSystemSpeed, 4100);
}

}  // namespace
}  // namespace ankora

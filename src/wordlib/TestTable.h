#pragma once

#include <vector>

#include "BodyWriter.h"
#include "WordLibraryApi.h"

namespace ankora::wordlib {

// The table of template one. Each test takes two rows under a two-row heading:
// the names of the job on the first, the sizes and the assessment on the second,
// so that all fields fit a portrait page at a readable size.
class TestTable {
public:
    explicit TestTable(BodyWriter& body);

    // The first test also starts the table; extra may be null.
    void Add(const MultiTestInfo& info, const MultiTestExtra* extra);
    // Closes the table if it was started.
    void Finish();

private:
    void Heading();

    BodyWriter& body_;
    std::vector<int> grid_;
    int count_ = 0;
    bool finished_ = false;
};

}  // namespace ankora::wordlib

// What the corpus tests share: each case of a corpus runs as a test of its own,
// named after the case.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

/// A case's name as a test name ("kv is a view" -> "kv_is_a_view").
inline std::string CaseTestName(const char* name) {
    std::string out;
    for (const char* c = name; *c; ++c) out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return out;
}

/// Runs the parameterised `Suite` once for each entry of `CASES()`, each named after its case.
#define INSTANTIATE_CORPUS(Suite, CASES)                                      \
    INSTANTIATE_TEST_SUITE_P(Corpus, Suite, ::testing::Range<size_t>(0, CASES().size()), \
                             [](const ::testing::TestParamInfo<size_t>& info) { return CaseTestName(CASES()[info.param].name); })

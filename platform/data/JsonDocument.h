#pragma once

// The engine's JSON documents (templates, material files). Included by .cpp files only:
// the JSON library stays out of public headers.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

using JsonDocument = nlohmann::ordered_json;

/// Parses `text` into `out`. On a syntax error, or a number too large to hold, logs one
/// line "<shownName>: malformed JSON: <where and what>" and returns false. Text nested
/// deeper than json_limits::kMaxDepth is refused the same way before it is parsed.
bool ParseJsonDocument(std::string_view text, const std::string& shownName, JsonDocument& out);

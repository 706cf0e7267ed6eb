#pragma once
// The JSON object mapper: a record names its fields once, and documents map onto it.
//
//   struct MetaObjectJson {
//     std::string android_id;
//     std::string ios_id;
//     JG_JSON_FIELDS(MetaObjectJson, android_id, ios_id)
//   };
//   const Result<MetaObjectJson> parsed = JsonMapper::FromJson<MetaObjectJson>(text);
//
// The JSON keys are the field names exactly. A key that is absent leaves its field at the value the
// record starts with (an absent record is an empty record, an absent list an empty list); keys the
// record does not name are ignored. Malformed text or a value of the wrong type is a failure whose
// message is nlohmann's. Numbers that do not fit their field are refused too, instead of wrapping, and so
// is a text nested deeper than kMaxJsonNesting (see json_nesting.h).

#include <nlohmann/json.hpp>

#include "platform/core/json_nesting.h"
#include "platform/core/result.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace jg {

namespace json_mapping {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
void ReadValue(const nlohmann::json& value, T& field);

template <std::integral T>
requires(!std::same_as<T, bool>) void ReadInteger(const nlohmann::json& value, T& field) {
  if (!value.is_number()) {
    field = value.get<T>();  // throws nlohmann's type error with its usual message
    return;
  }
  constexpr auto kMin = std::numeric_limits<T>::min();
  constexpr auto kMax = std::numeric_limits<T>::max();
  bool fits = false;
  if (value.is_number_unsigned()) {
    fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    fits = std::cmp_greater_equal(number, kMin) && std::cmp_less_equal(number, kMax);
  } else {
    const double number = value.get<double>();
    fits = std::isfinite(number) && number >= static_cast<double>(kMin) && number < static_cast<double>(kMax) + 1.0;
  }
  if (!fits) {
    throw nlohmann::json::out_of_range::create(406, "number " + value.dump() + " does not fit its field", &value);
  }
  field = value.get<T>();
}

template <class T>
void ReadValue(const nlohmann::json& value, T& field) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_floating_point_v<T>) {
    field = value.get<T>();
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(value, field);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) {
      throw nlohmann::json::type_error::create(302, "type must be array, but is " + std::string(value.type_name()),
                                               &value);
    }
    T list;
    list.reserve(value.size());
    for (const nlohmann::json& element : value) {
      ReadValue(element, list.emplace_back());
    }
    field = std::move(list);
  } else {
    if (!value.is_object()) {
      throw nlohmann::json::type_error::create(302, "type must be object, but is " + std::string(value.type_name()),
                                               &value);
    }
    field.ReadJsonFields(value);
  }
}

template <class T>
void ReadField(const nlohmann::json& object, const char* name, T& field) {
  const auto found = object.find(name);
  if (found != object.end()) {
    ReadValue(*found, field);
  }
}

}  // namespace json_mapping

class JsonMapper {
 public:
  // nlohmann's parse, refusing a text nested deeper than kMaxJsonNesting with an out_of_range error.
  static nlohmann::json ParseDocument(std::string_view text) {
    if (!JsonNestsWithin(text)) {
      throw nlohmann::json::out_of_range::create(
          407, "arrays and objects nested more than " + std::to_string(kMaxJsonNesting) + " deep", nullptr);
    }
    return nlohmann::json::parse(text);
  }

  template <class Record>
  static Result<Record> FromJson(std::string_view text) {
    try {
      const nlohmann::json document = ParseDocument(text);
      Record record{};
      json_mapping::ReadValue(document, record);
      return record;
    } catch (const nlohmann::json::exception& error) {
      return Failure<std::string>{error.what()};
    }
  }
};

}  // namespace jg

#define JG_JSON_READ_ONE_FIELD(field) ::jg::json_mapping::ReadField(jsonObject, #field, field);

// Declares the record's fields for the mapper; list them in declaration order.
#define JG_JSON_FIELDS(Type, ...)                                                  \
  void ReadJsonFields(const nlohmann::json& jsonObject) {                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(JG_JSON_READ_ONE_FIELD, __VA_ARGS__)) \
  }

// Texts the in-game web's server makes: HTML escaping, the fields of form data, and page templates
// with markers the server fills in.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// `<`, `&` and `"` as entities: the text can go into a page or an attribute value.
std::string escape_html(std::string_view text);

// The value of the first field `name` in form data (`a=1&b=x+y`, as the browser encodes a form or a
// query: `+` for a space, `%XX` for a byte), decoded; nothing when the field is missing.
std::optional<std::string> form_field(std::string_view data, std::string_view name);

// The template with each marker `<!--#name-->` replaced by its text; markers not given stay out.
std::string fill_template(std::string_view page,
                          std::initializer_list<std::pair<std::string_view, std::string_view>> values);

#pragma once

#include <QString>

namespace zorvek {

// The Hungarian definite article that goes before a word or name: "az" before a vowel sound,
// "a" before a consonant sound ("az Ének-zene", "a Fekete Veronika", "az 1.a", "a 10.b",
// "az 5. sémaverzió"). Opening quotes and brackets are skipped; a leading number is judged by
// how it is read aloud ("egy", "öt", "ezer" begin with a vowel, "tíz" and "száz" do not), and a
// lone capital letter by its name ("az F", "a B"). `capitalised` gives "A" / "Az" for the start
// of a sentence. An empty name takes "a".
QString hungarian_article(const QString& name, bool capitalised = false);

}  // namespace zorvek

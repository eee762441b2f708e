#include <gtest/gtest.h>

#include "Divers.h"
#include "StrToKclass.h"

namespace {

// Every token of the text until the first empty one, and that empty one.
QStringList CutAll(StrToKclass& tok, const QString& text, const QString& sep, int calls) {
    QStringList tokens{tok.Strtok(text, sep)};
    for (int i = 1; i < calls; ++i) tokens.append(tok.Strtok(QString(), sep));
    return tokens;
}

TEST(Strtok, CutsTokensAsTheCallerLoops) {
    struct Case {
        const char* text;
        const char* sep;
        QStringList tokens;  // results of successive calls
    };
    const Case cases[] = {
        {"a;b;\"c\"", ";", {"a", "b", "c", ""}},  // quotes around a token are removed
        {"abc", ",", {"abc", "", ""}},
        {"x,,y", ",", {"x", "", "y", ""}},       // two separators in a row: an empty token
        {"a; b; c", "; ", {"a", "b", "c", ""}},  // a separator of two characters
        {"a;b", "; ", {"a;b", ""}},
        {"one\ttwo\t", "\t", {"one", "two", "", ""}},
        {"\"\",x", ",", {"", "x", ""}},        // a token of two quotes is empty
        {"\",x", ",", {"\"", "x", ""}},        // a lone quote stays
        {"\"a,b\"", ",", {"\"a", "b\"", ""}},  // quotes do not protect a separator
        {"abc", "", {"abc", ""}},              // an empty separator is never found
    };
    for (const Case& c : cases) {
        StrToKclass tok;
        EXPECT_EQ(CutAll(tok, c.text, c.sep, int(c.tokens.size())), c.tokens) << c.text;
    }
}

TEST(Strtok, ANewTextRestartsAndAnEmptyOneGoesOn) {
    StrToKclass tok;
    EXPECT_EQ(tok.Strtok("1,2,3", ","), "1");
    EXPECT_EQ(tok.Strtok("", ","), "2");
    EXPECT_EQ(tok.Strtok("x,y", ","), "x");
    EXPECT_EQ(tok.Strtok(QString(), ","), "y");
    EXPECT_EQ(tok.Strtok(QString(), ","), "");
    EXPECT_EQ(tok.Strtok(QString(), ","), "");
}

TEST(Strtok, TheSharedInstanceIsSharedByEveryCaller) {
    StrToKclass& first = StrToKclassInstance();
    StrToKclass& second = StrToKclassInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.Strtok("1,2,3", ","), "1");
    EXPECT_EQ(second.Strtok("x,y", ","), "x");  // another caller restarts it for both
    EXPECT_EQ(first.Strtok(QString(), ","), "y");
}

TEST(Strtok, WithoutSeparatorCutsAtTheListSeparator) {
    const QString sep = DiversInstance().SepList();
    StrToKclass tok;
    EXPECT_EQ(tok.Strtok(QStringLiteral("a") + sep + QStringLiteral("b")), "a");
    EXPECT_EQ(tok.Strtok(), "b");
    EXPECT_EQ(tok.Strtok(), "");
}

}  // namespace

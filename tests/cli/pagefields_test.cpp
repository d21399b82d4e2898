// The fields of a page as the command line and job files hold them: every way of
// reading a field gives the text it was set to.

#include "pagefields.h"

#include <gtest/gtest.h>

#include <string>

namespace zd7240::cli {
namespace {

// Each field set to a text of its own, then read by control name, as a view and by its
// row; a row of another page is read by its name (the text of this page's field of
// that name, if any).
TEST(PageFields, EveryReadingGivesTheTextSet) {
    for (const PageTable& page : Pages()) {
        SCOPED_TRACE(page.caption);
        PageFields fields(page);
        for (const FieldRow& field : page.fields) {
            if (field.role != FieldRole::End) {
                const std::string text =
                    "t" + std::string(field.key) + "-" + std::string(field.name);
                ASSERT_EQ(fields.Assign(field.key, text, FieldNaming::Key), "");
            }
        }
        std::string room;
        for (const FieldRow& field : page.fields) {
            const std::string text = fields.text(field.name);
            EXPECT_EQ(fields.TextView(field.name, room), text) << field.name;
            EXPECT_EQ(fields.RowText(field, room), text) << field.name;
            if (field.role != FieldRole::End) {
                EXPECT_EQ(text, "t" + std::string(field.key) + "-" + std::string(field.name));
            }
        }
        for (const PageTable& other : Pages()) {
            for (const FieldRow& field : other.fields)
                EXPECT_EQ(fields.RowText(field, room), fields.text(field.name)) << field.name;
        }
    }
}

} // namespace
} // namespace zd7240::cli

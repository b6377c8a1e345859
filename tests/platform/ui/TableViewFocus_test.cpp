#include "WindowFixture.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <map>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;
using platform::TextField;

namespace {

// A form row: one field whose text is the row's.
class FieldCell : public TableViewCell {
public:
    explicit FieldCell(const QString &identifier) : TableViewCell(Style::Default, identifier) {
        field = new TextField(contentView());
        field->setFrame(QRectF(15, 5, 290, 34));
    }
    TextField *field;
};

// Two sections of form rows. Counts the fields that begin editing.
class TableFocusTest : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        table = new TableView(window->bounds(), TableView::Style::Plain, window.get());
        table->registerCell(QStringLiteral("field"), [this] {
            auto *cell = new FieldCell(QStringLiteral("field"));
            QObject::connect(cell->field, &TextField::editingDidBegin, cell, [this] { ++begins; });
            return cell;
        });
        table->dataSource.numberOfSections = [](TableView *) { return 2; };
        table->dataSource.numberOfRows = [](TableView *, int) { return 20; };
        table->dataSource.cellForRow = [](TableView *t, IndexPath path) {
            auto *cell = static_cast<FieldCell *>(t->dequeueReusableCell(QStringLiteral("field"), path));
            cell->field->setPlaceholder(QStringLiteral("%1-%2").arg(path.section).arg(path.row));
            return cell;
        };
        table->reloadData();
        ui.flush();
    }

    TextField *fieldAt(IndexPath path) const {
        auto *cell = static_cast<FieldCell *>(table->cellForRow(path));
        return cell ? cell->field : nullptr;
    }

    // The fields editing now, by their rows' placeholders.
    QStringList editing() const {
        QStringList rows;
        for (TableViewCell *cell : table->visibleCells())
            if (auto *field = static_cast<FieldCell *>(cell)->field; field->isEditing())
                rows.append(field->placeholder());
        return rows;
    }

    TableView *table = nullptr;
    int begins = 0;
};

// A field that leaves with its cell, on a reload or scrolled out of sight, stops editing and hands the
// focus to no other field.
TEST_F(TableFocusTest, AFieldLeavingWithItsCellStopsEditingAndNoOtherBegins) {
    const std::map<std::string, std::function<void()>> leavings = {
        {"reload", [this] { table->reloadData(); }},
        {"scrolled away", [this] { table->scrollToRow({1, 19}, TableView::ScrollPosition::Bottom); }},
    };
    for (const auto &[name, leave] : leavings) {
        SCOPED_TRACE(name);
        table->setContentOffset({0, 0});
        ui.tap(fieldAt({0, 1}));
        ASSERT_EQ(editing(), QStringList{QStringLiteral("0-1")});
        begins = 0;
        leave();
        ui.flush();
        EXPECT_EQ(begins, 0) << "another field began editing";
        EXPECT_EQ(editing(), QStringList());
        table->endEditing(true);
    }
}

}  // namespace

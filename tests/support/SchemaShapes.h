#pragma once

// The look-ups of order_data that earlier versions had, made again on an open database, so that
// a benchmark times the same code on this version's tables and on theirs, side by side in one
// run (the code that writes orders is the same in all three):
// - Before: the version before the import judged rows by their look-ups (e21d4ff): a plain
//   index of names, no index of phones or names as typed, no marks;
// - Triggers: the version after it (8036351): the indexes of names as typed and of phones, and
//   the table order_marks kept by three triggers of order_data;
// - Now: this version (what Database::open makes).
#include "common/ImportedRows.h"
#include "common/Recordset.h"

#include <QString>

namespace SchemaShapes {

enum class Shape { Before, Triggers, Now };

inline QString name(Shape s)
{
    switch (s) {
    case Shape::Before:
        return QStringLiteral("e21d4ff");
    case Shape::Triggers:
        return QStringLiteral("triggers");
    case Shape::Now:
        break;
    }
    return QStringLiteral("now");
}

// Makes the open database's order_data look-ups those of `shape` (its rows stay as they are).
inline void shape(Shape s)
{
    const auto run = [](const QString &sql) { Database::execute(sql); };
    run(QStringLiteral("DROP TRIGGER IF EXISTS order_marks_insert"));
    run(QStringLiteral("DROP TRIGGER IF EXISTS order_marks_update"));
    run(QStringLiteral("DROP TRIGGER IF EXISTS order_marks_delete"));
    run(QStringLiteral("DROP TABLE IF EXISTS order_marks"));
    const QString nameKey = QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_name_key ON order_data(%1 COLLATE NOCASE)")
                                .arg(ImportedRows::nameKeySql(QStringLiteral("buy_name")));
    const QString phones[] = {QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_phone1 ON order_data(buy_phone1)"),
                              QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_phone2 ON order_data(buy_phone2)")};
    const QString receiver = QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_receiver ON order_data(buy_name)");
    const QString joined = QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_joined_marks ON order_data(order_sign) "
                                          "WHERE instr(order_sign, '/') > 0");
    switch (s) {
    case Shape::Before:
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_phone2_set"));
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_name_key"));
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_phone1"));
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_phone2"));
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_joined_marks"));
        run(receiver);
        // Its look-ups of imported rows.
        run(QStringLiteral("DROP INDEX IF EXISTS import_rows_order"));
        run(QStringLiteral("DROP INDEX IF EXISTS import_rows_name"));
        run(QStringLiteral("DROP INDEX IF EXISTS import_rows_phone"));
        run(QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_order_sign_phone ON import_rows(order_sign, buy_phone1)"));
        run(QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_buy_id_phone ON import_rows(buy_id, buy_phone1)"));
        return;
    case Shape::Triggers: {
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_joined_marks"));
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_phone2_set"));
        run(receiver);
        run(nameKey);
        for (const QString &p : phones)
            run(p);
        // As that version made them: each mark of an order whose order_sign joins several.
        const auto marksOf = [](const QString &row) {
            const QString json =
                QStringLiteral("'[\"' || replace(replace(replace(%1.order_sign, '\\', '\\\\'), '\"', '\\\"'), "
                               "'/', '\",\"') || '\"]'")
                    .arg(row);
            return QStringLiteral("INSERT INTO order_marks(mark, order_id) SELECT value, %1.id FROM json_each(CASE WHEN "
                                  "json_valid(%2) THEN %2 ELSE '[]' END) WHERE value <> ''")
                .arg(row, json);
        };
        run(QStringLiteral("CREATE TABLE order_marks(mark TEXT COLLATE NOCASE, order_id INTEGER)"));
        run(QStringLiteral("CREATE INDEX order_marks_mark ON order_marks(mark)"));
        run(QStringLiteral("CREATE INDEX order_marks_order ON order_marks(order_id)"));
        run(marksOf(QStringLiteral("order_data"))
                .replace(QStringLiteral("json_each("), QStringLiteral("order_data, json_each(")) +
            QStringLiteral(" AND instr(order_data.order_sign, '/') > 0"));
        run(QStringLiteral("CREATE TRIGGER order_marks_insert AFTER INSERT ON order_data WHEN "
                           "instr(new.order_sign, '/') > 0 BEGIN %1; END")
                .arg(marksOf(QStringLiteral("new"))));
        run(QStringLiteral("CREATE TRIGGER order_marks_update AFTER UPDATE OF order_sign ON order_data "
                           "WHEN old.order_sign IS NOT new.order_sign BEGIN DELETE FROM order_marks "
                           "WHERE order_id = old.id; %1 AND instr(new.order_sign, '/') > 0; END")
                .arg(marksOf(QStringLiteral("new"))));
        run(QStringLiteral("CREATE TRIGGER order_marks_delete AFTER DELETE ON order_data WHEN "
                           "instr(old.order_sign, '/') > 0 BEGIN DELETE FROM order_marks WHERE "
                           "order_id = old.id; END"));
        return;
    }
    case Shape::Now:
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_receiver"));
        run(QStringLiteral("DROP INDEX IF EXISTS order_data_phone2"));
        run(nameKey);
        run(phones[0]);
        run(QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_phone2_set ON order_data(buy_phone2) WHERE "
                           "buy_phone2 > ''"));
        run(joined);
        return;
    }
}

} // namespace SchemaShapes

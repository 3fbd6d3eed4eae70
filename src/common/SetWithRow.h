#pragma once

#include "common/WholeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Sets of files that go with a database change (the print items with their settings row, a
// downloaded template with its Delivery_list row): the change and the files are kept together
// or not at all, also when the program is killed or the power fails on the way. The change
// stores the set's mark (FileSet::mark) in the table file_sets, in its own transaction, and that
// transaction is on the disk before the set's record goes; a start that finds the record asks
// the database whether the mark is there, and completes the set or puts the old files back.
//
// The table file_sets holds one row a set (name, mark): the mark of its last save.
namespace SetWithRow {

// Makes the change (statements on `conn`, run in the transaction) and puts the files in place,
// all or nothing: false with `why` when the files could not be written (nothing changed then);
// a failure of the change or of the commit is thrown (VbError), the old files put back. `name`
// names the set in file_sets ("PrintItem_data", "Delivery_list <name>").
bool save(FileSet &files, const QString &name, const std::function<void()> &change, WriteFailure *why);

// Whether a set's mark was committed in the database file; Unknown when the file cannot be
// read (locked, damaged). A missing file, or one without the table, holds no mark.
WholeFile::SetRow rowOf(const QString &databaseFile, const QByteArray &mark);

// The first step of a start, before any file is read: what saves of a program killed at work
// left in the program's folders goes, and a set it left half done is finished as the database
// (data/vqposj.db) says. The names that went.
QStringList removeLeftovers();

} // namespace SetWithRow

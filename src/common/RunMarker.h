#pragma once

#include <QString>

// A small file beside the database that lives while the program runs: laid once the database is
// open, lifted when the program ends cleanly. Found at a start, it tells that the last run
// ended some other way (killed, crashed, a power cut), which is when the database deserves its
// integrity check.
class RunMarker
{
public:
    // "data/vqposj.running" in the program folder.
    static QString defaultPath();

    explicit RunMarker(QString path = defaultPath());
    ~RunMarker() = default;
    RunMarker(const RunMarker &) = delete;
    RunMarker &operator=(const RunMarker &) = delete;

    // Whether a marker is there now (before lay(): left by a run that did not end cleanly).
    bool present() const;
    // Lays the marker (readable by its owner only); false when it cannot be written.
    bool lay();
    // Removes the marker this object laid; a marker it did not lay is left alone.
    void lift();
    bool laid() const { return m_laid; }

private:
    QString m_path;
    bool m_laid = false;
};

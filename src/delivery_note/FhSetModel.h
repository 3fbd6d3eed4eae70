#pragma once

#include <QString>
#include <array>
#include <optional>

// What the format editor keeps of the format it edits: the 21 records by position (the Tags of
// its sample labels), the print marker of each (the colour of its sample label), the working
// record of the chosen item, and the rules of its changes and of its save.
class FhSetModel
{
public:
    static constexpr int Items = 21;
    // The text boxes the save reads: title, seller name, ID, phone, greeting.
    enum Box { TitleBox = 0, SellerNameBox, SellerIdBox, SellerPhoneBox, GreetingBox, Boxes };
    using Texts = std::array<QString, Boxes>;

    // A new format: "" is the default; records are filled by position from the default where the
    // stored format has fewer records or fields; the print markers follow the records.
    void open(const QString &key, const QString &format);
    const QString &key() const { return m_key; }

    const QString &record(int position) const { return m_records.at(position); }
    bool printed(int position) const { return m_printed.at(position); }
    void setPrinted(int position, bool printed) { m_printed.at(position) = printed; }
    // Field 1 of a record (the texts of the title, seller and greeting boxes).
    QString text(int position) const;

    // Choosing an item by name: its record becomes the working record. A name that is none of
    // the 21 leaves the working record as it was and returns false.
    bool choose(const QString &name);
    const QString &working() const { return m_working; }

    // Writes one field of the working record (only when it has exactly nine fields), then copies
    // the working record to the item of that name.
    void Save_set_step(const QString &name, int field, const QString &value);

    // What stops a save: the first box whose item is printed and that still holds its
    // placeholder, then the first box holding a separator of the format.
    struct Refusal
    {
        Box box;
        QString message;
    };
    std::optional<Refusal> check(const Texts &texts) const;
    // The format string, 21 records in stored order; the greeting's lines joined by CR LF.
    QString build(const Texts &texts) const;

private:
    QString m_key;
    std::array<QString, Items> m_records{};
    std::array<bool, Items> m_printed{};
    QString m_working;
};

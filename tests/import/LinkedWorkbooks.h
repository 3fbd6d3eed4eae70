/*
 * Builds spreadsheet files, .xlsx or .ods, that each hold one link of a chosen kind to a server.
 * `write` composes their XML parts as strings and picks the parts for the `Link` kind. It then
 * hands them in order to `writeZip`. `writeZip` computes each part's checksum with `crc32`, writes
 * the local entries, then a central directory and an end record, and saves the bytes to disk. No
 * state is kept between calls; the base address is spliced into the XML exactly as given.
 */
#pragma once

// Workbooks that link to a server: a picture shown from an address, a link to a workbook on the
// server, external data refreshed on opening, a web-service formula. Written by hand (a zip of
// their XML parts, stored), since the office that makes the other test workbooks is kept from
// fetching what they link to.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

namespace LinkedWorkbooks {

// Bitwise CRC-32 in the form zip expects. The register starts at all ones, and each byte is folded
// in low bit first using the reflected polynomial 0xEDB88320. The result is inverted at the end.
// For empty data the loop never runs, so the function returns ~0xFFFFFFFF, which is 0.
inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= static_cast<quint8>(c);
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise. So the
        // polynomial is XORed in only after a 1 bit is shifted out, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zip of the parts, in their order, each stored as it is.
inline bool writeZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &parts)
{
    // Entries go to `out` as they are written, while their central directory records collect in
    // `directory`. The directory can only follow the last entry, because each record needs the
    // offset where its entry landed.
    QByteArray out, directory;
    QDataStream zip(&out, QIODevice::WriteOnly), dir(&directory, QIODevice::WriteOnly);
    // Zip fields are little-endian, while `QDataStream` defaults to big-endian, so both streams
    // must be switched before anything is written.
    zip.setByteOrder(QDataStream::LittleEndian);
    dir.setByteOrder(QDataStream::LittleEndian);
    for (const auto &[name, data] : parts) {
        // Offset of this entry's local header, later stored in its directory record. The first
        // entry sits at 0, and a local header is 30 bytes. So after mimetype (8-byte name, 46-byte
        // data) the next entry starts at 30 + 8 + 46 = 84.
        const quint32 offset = static_cast<quint32>(out.size());
        const quint32 crc = crc32(data);
        const auto size = static_cast<quint32>(data.size());
        // Local header: signature, version 20 needed, no flags, method 0 (stored), the time and
        // date fields, the checksum, and the size written twice. The size appears twice because a
        // stored part's compressed and uncompressed sizes are equal. It ends with the name length
        // and an empty extra field.
        zip << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(0) << quint16(0) << quint16(0x21)
            << crc << size << size << quint16(name.size()) << quint16(0);
        zip.writeRawData(name.constData(), int(name.size()));
        zip.writeRawData(data.constData(), int(data.size()));
        // The central record repeats those fields and adds version-made-by, zero extra and comment
        // lengths, disk and attribute fields. It ends with the offset of the entry's local header.
        dir << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(0) << quint16(0)
            << quint16(0x21) << crc << size << size << quint16(name.size()) << quint16(0) << quint16(0) << quint16(0)
            << quint16(0) << quint32(0) << offset;
        dir.writeRawData(name.constData(), int(name.size()));
    }
    // Start of the directory, which the end record needs; it is taken before the directory bytes
    // are appended.
    const auto start = static_cast<quint32>(out.size());
    zip.writeRawData(directory.constData(), int(directory.size()));
    // End record: disk numbers 0, the entry count for this disk and in total, the directory's byte
    // size and start, and no comment.
    zip << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(parts.size()) << quint16(parts.size())
        << quint32(directory.size()) << start << quint16(0);
    QFile f(path);
    // True only when the file opens and the whole archive is written.
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

enum class Link {
    XlsxPicture,      // a picture whose file is an address
    XlsxOtherFile,    // a formula of another workbook, on the server
    XlsxExternalData, // a web query refreshed on opening
    OdsPicture,
    OdsOtherFile,     // a formula of another workbook, and a sheet linked from one
    OdsExternalData,  // a cell range of a web page, refreshed
    OdsWebService,    // WEBSERVICE() of an address
};

// Writes a workbook of one sheet "Sheet1" (A1 "name", A2 "x") with the link, to `base`
// (http://127.0.0.1:<port>). False when it cannot be written.
inline bool write(const QString &path, Link link, const QString &base)
{
    // The base goes into attribute values and formulas as raw UTF-8 without escaping, so it must
    // hold no quote, ampersand or angle bracket.
    const QByteArray b = base.toUtf8();
    const QByteArray xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray relsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
    const QByteArray relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // The three xlsx kinds share one package skeleton. Each case below only adds its content
    // types, relationships, workbook or sheet elements, and extra parts.
    if (link == Link::XlsxPicture || link == Link::XlsxOtherFile || link == Link::XlsxExternalData) {
        QByteArray types = xmlHead + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // The workbook's rId1 is always the sheet, so the linked kinds add rId2 (external link) or
        // rId3 (connections).
        QByteArray workbookRels = xmlHead + "<Relationships xmlns=\"" + relsNs + "\">"
            "<Relationship Id=\"rId1\" Type=\"" + relNs + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
        // These stay empty unless the chosen kind fills them, so they can be spliced into the
        // fixed parts below for every kind.
        QByteArray workbookExtra, sheetExtra, sheetRels, formulaCell;
        QList<QPair<QByteArray, QByteArray>> extra;
        switch (link) {
        case Link::XlsxPicture:
            types += "<Override PartName=\"/xl/drawings/drawing1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>";
            // The sheet reaches its drawing through rId1 of the sheet's own relationships part,
            // which is written only because `sheetRels` is set here.
            sheetExtra = "<drawing r:id=\"rId1\"/>";
            sheetRels = "<Relationship Id=\"rId1\" Type=\"" + relNs + "/drawing\" Target=\"../drawings/drawing1.xml\"/>";
            // The drawing anchors a picture from column 3, row 1 to column 6, row 8. Its blip uses
            // `r:link` rather than `r:embed`, so no image is stored in the package, only the
            // external target in the drawing's relationships.
            extra << qMakePair(QByteArray("xl/drawings/drawing1.xml"),
                               xmlHead + "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" + relNs + "\">"
                               "<xdr:twoCellAnchor><xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
                               "<xdr:to><xdr:col>6</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>8</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
                               "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"2\" name=\"Picture 1\"/><xdr:cNvPicPr/></xdr:nvPicPr>"
                               "<xdr:blipFill><a:blip r:link=\"rId1\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
                               "<xdr:spPr><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>")
                  << qMakePair(QByteArray("xl/drawings/_rels/drawing1.xml.rels"),
                               xmlHead + "<Relationships xmlns=\"" + relsNs + "\"><Relationship Id=\"rId1\" Type=\"" + relNs
                                   + "/image\" Target=\"" + b + "/picture.png\" TargetMode=\"External\"/></Relationships>");
            break;
        case Link::XlsxOtherFile:
            types += "<Override PartName=\"/xl/externalLinks/externalLink1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml\"/>";
            workbookExtra = "<externalReferences><externalReference r:id=\"rId2\"/></externalReferences>";
            workbookRels += "<Relationship Id=\"rId2\" Type=\"" + relNs + "/externalLink\" Target=\"externalLinks/externalLink1.xml\"/>";
            // B1 refers to A1 of external book [1], the first `externalReference`. It carries a
            // cached 5, as does the link's own `sheetDataSet`, so a value is present without
            // opening other.xlsx.
            formulaCell = "<c r=\"B1\"><f>[1]Sheet1!A1</f><v>5</v></c>";
            extra << qMakePair(QByteArray("xl/externalLinks/externalLink1.xml"),
                               xmlHead + "<externalLink xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs + "\"><externalBook r:id=\"rId1\">"
                               "<sheetNames><sheetName val=\"Sheet1\"/></sheetNames><sheetDataSet><sheetData sheetId=\"0\">"
                               "<row r=\"1\"><cell r=\"A1\"><v>5</v></cell></row></sheetData></sheetDataSet></externalBook></externalLink>")
                  << qMakePair(QByteArray("xl/externalLinks/_rels/externalLink1.xml.rels"),
                               xmlHead + "<Relationships xmlns=\"" + relsNs + "\"><Relationship Id=\"rId1\" Type=\"" + relNs
                                   + "/externalLinkPath\" Target=\"" + b + "/other.xlsx\" TargetMode=\"External\"/></Relationships>");
            break;
        // Within this branch only `XlsxExternalData` can reach here, since the enclosing `if`
        // admits just the three xlsx kinds.
        default: // XlsxExternalData
            types += "<Override PartName=\"/xl/connections.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.connections+xml\"/>"
                     "<Override PartName=\"/xl/queryTables/queryTable1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.queryTable+xml\"/>";
            workbookRels += "<Relationship Id=\"rId3\" Type=\"" + relNs + "/connections\" Target=\"connections.xml\"/>";
            sheetRels = "<Relationship Id=\"rId2\" Type=\"" + relNs + "/queryTable\" Target=\"../queryTables/queryTable1.xml\"/>";
            // The connection describes a web query on data.html with `refreshOnLoad` set. The
            // query table refers to it through `connectionId` 1.
            extra << qMakePair(QByteArray("xl/connections.xml"),
                               xmlHead + "<connections xmlns=\"" + mainNs + "\"><connection id=\"1\" name=\"web\" type=\"4\" "
                               "refreshedVersion=\"3\" refreshOnLoad=\"1\" background=\"0\" saveData=\"1\"><webPr sourceData=\"1\" "
                               "parsePre=\"1\" consecutive=\"1\" xl2000=\"1\" url=\"" + b + "/data.html\" htmlTables=\"1\"/></connection></connections>")
                  << qMakePair(QByteArray("xl/queryTables/queryTable1.xml"),
                               xmlHead + "<queryTable xmlns=\"" + mainNs + "\" name=\"web\" connectionId=\"1\" autoFormatId=\"16\" "
                               "applyNumberFormats=\"0\" applyBorderFormats=\"0\" applyFontFormats=\"1\" applyPatternFormats=\"1\" "
                               "applyAlignmentFormats=\"0\" applyWidthHeightFormats=\"1\" refreshOnLoad=\"1\"/>");
            break;
        }
        // The `Types` and workbook `Relationships` roots are closed only after the chosen case has
        // appended its entries.
        types += "</Types>";
        workbookRels += "</Relationships>";
        // [Content_Types].xml comes first, then the package relationships, workbook, its
        // relationships and the sheet. The kind's extra parts follow after any sheet
        // relationships.
        QList<QPair<QByteArray, QByteArray>> parts{
            {"[Content_Types].xml", types},
            {"_rels/.rels", xmlHead + "<Relationships xmlns=\"" + relsNs + "\"><Relationship Id=\"rId1\" Type=\"" + relNs
                                + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
            {"xl/workbook.xml", xmlHead + "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs + "\"><sheets>"
                                "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" + workbookExtra + "</workbook>"},
            {"xl/_rels/workbook.xml.rels", workbookRels},
            {"xl/worksheets/sheet1.xml", xmlHead + "<worksheet xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs + "\"><sheetData>"
                                         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>name</t></is></c>" + formulaCell + "</row>"
                                         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData>"
                                         + sheetExtra + "</worksheet>"},
        };
        // A sheet relationships part is written only for the kinds that link from the sheet: the
        // picture and the external data.
        if (!sheetRels.isEmpty())
            parts << qMakePair(QByteArray("xl/worksheets/_rels/sheet1.xml.rels"),
                               xmlHead + "<Relationships xmlns=\"" + relsNs + "\">" + sheetRels + "</Relationships>");
        return writeZip(path, parts + extra);
    }

    // For .ods a single content.xml is built. Each kind fills one slot: shapes in the sheet, extra
    // cells in row 1, a third row, or a second table.
    QByteArray shapes, cells, moreRows, moreTables;
    switch (link) {
    case Link::OdsPicture:
        // The frame's image points at the server address; no picture file is put in the package.
        shapes = "<table:shapes><draw:frame draw:name=\"pic\" svg:width=\"3cm\" svg:height=\"3cm\" svg:x=\"5cm\" svg:y=\"1cm\">"
                 "<draw:image xlink:href=\"" + b + "/picture.png\" xlink:type=\"simple\" xlink:show=\"embed\" "
                 "xlink:actuate=\"onLoad\"/></draw:frame></table:shapes>";
        break;
    case Link::OdsOtherFile:
        // The formula reads Sheet1.A1 of other.ods on the server and carries a cached value 5.
        cells = "<table:table-cell table:formula=\"of:=['" + b + "/other.ods'#$Sheet1.A1]\" office:value-type=\"float\" "
                "office:value=\"5\"><text:p>5</text:p></table:table-cell>";
        // A second table mirrors Sheet1 of linked.ods through a table-source in copy-results-only
        // mode. Its name is the quoted address followed by #Sheet1, and it holds the copied value
        // 5.
        moreTables = "<table:table table:name=\"'" + b + "/linked.ods'#Sheet1\" table:print=\"false\">"
                     "<table:table-source xlink:type=\"simple\" xlink:href=\"" + b + "/linked.ods\" table:table-name=\"Sheet1\" "
                     "table:mode=\"copy-results-only\"/><table:table-row><table:table-cell office:value-type=\"float\" "
                     "office:value=\"5\"><text:p>5</text:p></table:table-cell></table:table-row></table:table>";
        break;
    case Link::OdsExternalData:
        // A third row whose cell takes a range of area.html through the HTML web query filter,
        // refreshed after a delay of one second given as an ISO 8601 duration.
        moreRows = "<table:table-row><table:table-cell><table:cell-range-source table:name=\"html_all\" xlink:href=\"" + b
                   + "/area.html\" table:filter-name=\"calc_HTML_WebQuery\" table:last-column-spanned=\"1\" "
                   "table:last-row-spanned=\"1\" table:refresh-delay=\"PT00H00M01S\"/><text:p>1</text:p></table:table-cell>"
                   "</table:table-row>";
        break;
    default: // OdsWebService
        // The address sits inside an XML attribute, so the formula's quotes are written as
        // `&quot;`.
        cells = "<table:table-cell table:formula=\"of:=WEBSERVICE(&quot;" + b + "/service&quot;)\" office:value-type=\"string\">"
                "<text:p>w</text:p></table:table-cell>";
        break;
    }
    // Sheet1 holds, in order: its shapes, three declared columns, row 1 with "name" plus the
    // kind's cells, row 2 with "x", and then any extra row. A linked second table follows after
    // Sheet1.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"Sheet1\">" + shapes + "<table:table-column table:number-columns-repeated=\"3\"/>"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>name</text:p></table:table-cell>" + cells
        + "</table:table-row><table:table-row><table:table-cell office:value-type=\"string\"><text:p>x</text:p>"
          "</table:table-cell></table:table-row>" + moreRows + "</table:table>" + moreTables
        + "</office:spreadsheet></office:body></office:document-content>";
    // The manifest lists only the package root and content.xml.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>";
    // mimetype has to be the first entry and stored uncompressed, as OpenDocument requires.
    // `writeZip` stores every part and keeps the given order.
    return writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                           {"content.xml", content},
                           {"META-INF/manifest.xml", manifest}});
}

} // namespace LinkedWorkbooks

/*
 * Turns a list of tests into one RDML document and packs it into a ZIP archive held in memory.
 * Document works in two passes: the first collects run ids, samples, target codes and the colours
 * each target is measured in, the second writes the XML, in which runs refer to the samples,
 * targets and dyes defined before them by id. Archive calls Document, lets libzip write into a
 * memory buffer and reads the finished archive back from it. An empty result from Archive means
 * failure.
 */
#include "records/exports/RdmlWriter.h"

#include <QDateTime>
#include <QLocale>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace Quenrix {

namespace {

const QString kNamespace = QStringLiteral("http://www.rdml.org");
const char* const kDocumentName = "rdml_data.xml";

// Gives the shortest text that reads back as the same double, with a decimal point whatever the
// system's locale: 0.1 stays 0.1.
QString Number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ResultWord(ChannelResult result)
{
    switch (result) {
    case ChannelResult::Detected:
        return QStringLiteral("Detected");
    case ChannelResult::NotDetected:
        return QStringLiteral("Not detected");
    case ChannelResult::Invalid:
        return QStringLiteral("Invalid");
    case ChannelResult::NotDone:
        // NotDone shares the return after the switch, which also gives a value outside the
        // enumeration a word.
        break;
    }
    return QStringLiteral("Not done");
}

// The rows the run measured: the point grid, cut to the count the run reported when known.
std::size_t RowsOf(const CompletedTests& test)
{
    if (!test.sample || !test.sample->Points)
        return 0;
    // With 60 rows in the grid, a reported count of 45 gives 45, a count of 0 gives 60 and a count
    // of 80 also gives 60, so the result never indexes past the grid. The test for a positive
    // count also keeps a negative one from becoming huge in the cast.
    const std::size_t rows = test.sample->Points->size();
    return test.cntPoints > 0 ? std::min(rows, static_cast<std::size_t>(test.cntPoints)) : rows;
}

// Drops an archive without writing it, which is what the early returns of Archive need. It must
// not run on an archive that zip_close has already freed.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Gives up one reference; libzip frees the source itself when the last reference is gone.
struct SourceCloser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The text belongs to the error object, so it is copied into a QString here, before zip_error_fini
// is called.
QString ZipError(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

RdmlWriter::RdmlWriter(ExportContext ctx) : context(std::move(ctx))
{
}

// The result keeps its fraction: a crossing 2.5 measurement periods after the start is cycle 3.5,
// and one at the start is cycle 1.
double RdmlWriter::CqCycles(double seconds)
{
    return seconds / kSecondsPerMeasurement + 1;
}

// Each ExportTest must point to a test. The ids cannot be written while the tests are first read,
// because a later test may show that a target has a second colour, which changes the target's id
// everywhere in the document.
QByteArray RdmlWriter::Document(const std::vector<ExportTest>& tests) const
{
    struct Run {
        const CompletedTests* test;
        TestOutcome outcome;
        QString id;
        QString sample;
    };
    std::vector<Run> runs;
    std::set<QString> runIds;
    std::map<QString, std::set<int>> coloursOfTarget; // target name -> channels measuring it
    std::map<QString, TargetCode> codeOfTarget;
    // A vector with a linear search, not a set, so that samples are written in the order of the
    // tests.
    std::vector<QString> samples;
    std::set<int> channelsUsed;
    for (const ExportTest& input : tests) {
        const QString key = PrintableText(TestKey(*input.test));
        Run run{input.test, OutcomeOf(*input.test, context), key, QString()};
        // The same test twice still needs run ids of its own.
        for (int n = 2; runIds.count(run.id); ++n)
            run.id = key + QStringLiteral(" (%1)").arg(n);
        // The id is entered once the loop has found it free: three tests with the key K become K,
        // K (2) and K (3).
        runIds.insert(run.id);
        // A name of nothing but blanks counts as no name, and the test's key stands in for it.
        // Tests with the same name share one sample element.
        const QString name = PrintableText(SampleName(*input.test)).trimmed();
        run.sample = name.isEmpty() ? key : name;
        if (std::find(samples.begin(), samples.end(), run.sample) == samples.end())
            samples.push_back(run.sample);
        for (const ChannelOutcome& channel : run.outcome.channels) {
            coloursOfTarget[TargetName(channel.target)].insert(channel.channel);
            // emplace leaves an existing entry alone, so the first code met for a target name is
            // the one its target element carries.
            codeOfTarget.emplace(TargetName(channel.target), channel.code);
            channelsUsed.insert(channel.channel);
        }
        runs.push_back(std::move(run));
    }
    // A target measured through one colour keeps its name; through several, each colour is a
    // target of its own (an RDML target has one dye).
    const auto targetId = [&coloursOfTarget](const ChannelOutcome& channel) {
        // The colours are counted over all tests. If one test measures a target in one colour and
        // another test in a second, both ids carry their colour. The lookup adds no entry, because
        // the first pass has visited each of these channels.
        const QString name = TargetName(channel.target);
        return coloursOfTarget[name].size() == 1
                   ? name
                   : name + QStringLiteral(" (") + ChannelColour(channel.channel) + u')';
    };

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    // Has to come before the root element, to which it then applies. Otherwise the writer would
    // invent a prefix for the namespace and put it on the element names.
    xml.writeDefaultNamespace(kNamespace);
    xml.writeStartElement(kNamespace, QStringLiteral("rdml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.3"));
    // Without a clock the document is dated 1970-01-01T00:00:00Z.
    const std::int64_t now = context.clock ? context.clock() : 0;
    xml.writeTextElement(kNamespace, QStringLiteral("dateMade"),
                         QDateTime::fromSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODate));
    // The set holds each channel once in ascending order, so a dye is defined once however many
    // targets use it.
    for (int c : channelsUsed) {
        xml.writeStartElement(kNamespace, QStringLiteral("dye"));
        xml.writeAttribute(QStringLiteral("id"), ChannelColour(c));
        xml.writeEndElement();
    }
    for (const QString& sample : samples) {
        xml.writeStartElement(kNamespace, QStringLiteral("sample"));
        xml.writeAttribute(QStringLiteral("id"), sample);
        xml.writeTextElement(kNamespace, QStringLiteral("type"), QStringLiteral("unkn"));
        xml.writeEndElement();
    }
    std::set<QString> targetsWritten;
    for (const Run& run : runs) {
        for (const ChannelOutcome& channel : run.outcome.channels) {
            const QString id = targetId(channel);
            // The same target comes up again in each run that measures it; the first occurrence
            // writes the definition and later ones are skipped.
            if (!targetsWritten.insert(id).second)
                continue;
            const TargetCode& code = codeOfTarget[TargetName(channel.target)];
            xml.writeStartElement(kNamespace, QStringLiteral("target"));
            xml.writeAttribute(QStringLiteral("id"), id);
            xml.writeTextElement(kNamespace, QStringLiteral("description"), code.display);
            // A local code has no public register to point to, so such a target is described by
            // its display text alone.
            if (code.system == TargetCode::System::Loinc) {
                xml.writeStartElement(kNamespace, QStringLiteral("xRef"));
                xml.writeTextElement(kNamespace, QStringLiteral("name"), QStringLiteral("LOINC"));
                xml.writeTextElement(kNamespace, QStringLiteral("id"), code.code);
                xml.writeEndElement();
            }
            // The internal control is the reference every run is judged against.
            xml.writeTextElement(kNamespace, QStringLiteral("type"),
                                 channel.target == AnalizType::IPC ? QStringLiteral("ref")
                                                                   : QStringLiteral("toi"));
            xml.writeStartElement(kNamespace, QStringLiteral("dyeId"));
            xml.writeAttribute(QStringLiteral("id"), ChannelColour(channel.channel));
            xml.writeEndElement();
            xml.writeEndElement();
        }
    }

    xml.writeStartElement(kNamespace, QStringLiteral("experiment"));
    xml.writeAttribute(QStringLiteral("id"), context.productWord.isEmpty()
                                                 ? QStringLiteral("Export")
                                                 : context.productWord + QStringLiteral(" export"));
    for (const Run& run : runs) {
        const CompletedTests& test = *run.test;
        xml.writeStartElement(kNamespace, QStringLiteral("run"));
        xml.writeAttribute(QStringLiteral("id"), run.id);
        // The verdict comes first, then one explanation per channel, and the explanation of the
        // whole run last.
        QStringList description{run.outcome.verdictText};
        for (const ChannelOutcome& channel : run.outcome.channels)
            description << channel.explanation;
        description << run.outcome.explanation;
        xml.writeTextElement(kNamespace, QStringLiteral("description"),
                             PrintableText(description.join(u'\n')));
        // The blank belongs to the product word, so without one the text starts directly with
        // "device".
        xml.writeTextElement(
            kNamespace, QStringLiteral("instrument"),
            (context.productWord.isEmpty() ? QString() : context.productWord + u' ')
                + QStringLiteral("device ") + DeviceSerial(test, context));
        xml.writeStartElement(kNamespace, QStringLiteral("dataCollectionSoftware"));
        xml.writeTextElement(kNamespace, QStringLiteral("name"), context.softwareName);
        xml.writeTextElement(kNamespace, QStringLiteral("version"), context.softwareVersion);
        xml.writeEndElement();
        xml.writeTextElement(kNamespace, QStringLiteral("backgroundDeterminationMethod"),
                             QStringLiteral("none: fluor is the raw value as measured"));
        xml.writeTextElement(kNamespace, QStringLiteral("cqDetectionMethod"),
                             QStringLiteral("other"));
        // A run holds a single reaction, hence a plate of one row and one column. The react id
        // below can therefore be 1 in every run.
        xml.writeStartElement(kNamespace, QStringLiteral("pcrFormat"));
        xml.writeTextElement(kNamespace, QStringLiteral("rows"), QStringLiteral("1"));
        xml.writeTextElement(kNamespace, QStringLiteral("columns"), QStringLiteral("1"));
        xml.writeTextElement(kNamespace, QStringLiteral("rowLabel"), QStringLiteral("123"));
        xml.writeTextElement(kNamespace, QStringLiteral("columnLabel"), QStringLiteral("123"));
        xml.writeEndElement();
        xml.writeTextElement(kNamespace, QStringLiteral("runDate"), StartIso(test));
        xml.writeStartElement(kNamespace, QStringLiteral("react"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        xml.writeStartElement(kNamespace, QStringLiteral("sample"));
        // Must be the same string as the id of a sample element written above, which is why both
        // come from run.sample.
        xml.writeAttribute(QStringLiteral("id"), run.sample);
        xml.writeEndElement();
        // One count serves all channels, since each grid row holds a point for every channel. It
        // is 0 without a sample or a grid, so the loop below never dereferences a missing one.
        const std::size_t rows = RowsOf(test);
        for (const ChannelOutcome& channel : run.outcome.channels) {
            xml.writeStartElement(kNamespace, QStringLiteral("data"));
            xml.writeStartElement(kNamespace, QStringLiteral("tar"));
            xml.writeAttribute(QStringLiteral("id"), targetId(channel));
            xml.writeEndElement();
            // Without a crossing the element is left out instead of written as 0, which would read
            // as a real cycle. The condition is the crossing alone, not the result word.
            if (channel.thresholdSeconds) {
                xml.writeTextElement(kNamespace, QStringLiteral("cq"),
                                     Number(CqCycles(*channel.thresholdSeconds)));
            }
            // A run without a result is kept for its curves but marked not to be evaluated.
            if (channel.result == ChannelResult::NotDone)
                xml.writeTextElement(kNamespace, QStringLiteral("excl"), run.outcome.verdictText);
            // The note of the code is appended after the result, for example "Not detected; No
            // laboratory code is mapped for target ...", the text TargetCodes::CodeOf sets when it
            // falls back to a local code.
            QString note = ResultWord(channel.result);
            if (!channel.code.note.isEmpty())
                note += QStringLiteral("; ") + channel.code.note;
            xml.writeTextElement(kNamespace, QStringLiteral("note"), note);
            for (std::size_t r = 0; r < rows; ++r) {
                xml.writeStartElement(kNamespace, QStringLiteral("adp"));
                // Row 0 is cycle 1, the same offset CqCycles adds, so the curve and the Cq share
                // one axis.
                xml.writeTextElement(kNamespace, QStringLiteral("cyc"),
                                     QString::number(static_cast<qulonglong>(r + 1)));
                xml.writeTextElement(kNamespace, QStringLiteral("fluor"),
                                     Number((*test.sample->Points)[r][channel.channel].RawY));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement(); // react
        xml.writeEndElement(); // run
    }
    xml.writeEndElement(); // experiment
    xml.writeEndElement(); // rdml
    xml.writeEndDocument();
    return bytes;
}

// Objects are destroyed in reverse order on every early return: the archive is discarded while the
// buffer and the document it may refer to still exist. Keep the declarations in this order.
QByteArray RdmlWriter::Archive(const std::vector<ExportTest>& tests, QString* error) const
{
    const QByteArray document = Document(tests);
    zip_error_t zipError;
    zip_error_init(&zipError);
    std::unique_ptr<zip_source_t, SourceCloser> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &zipError));
    // Ends the failing paths in one place. The reason is already a QString of its own when the
    // error object is released here, and the returned array is a new, empty one, so half-read
    // bytes do not reach the caller.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("cannot make the RDML archive: ") + why;
        zip_error_fini(&zipError);
        return QByteArray();
    };
    if (!buffer)
        return fail(ZipError(&zipError));
    // The archive writes into the buffer; the buffer must outlive zip_close to be read back.
    zip_source_keep(buffer.get());
    // On success the archive takes over one of the two references and the unique_ptr keeps the
    // other. ZIP_TRUNCATE starts a new archive instead of looking for one in the empty buffer.
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zipError));
    if (!archive) {
        // A failed open takes no reference, so the extra one from zip_source_keep is given back
        // here; the unique_ptr drops the other.
        zip_source_free(buffer.get());
        return fail(ZipError(&zipError));
    }
    // The final 0 leaves the memory with the caller. libzip reads it during zip_close, so the
    // document must stay alive and unchanged until then.
    zip_source_t* file = zip_source_buffer(archive.get(), document.constData(),
                                           static_cast<zip_uint64_t>(document.size()), 0);
    if (!file)
        return fail(QString::fromUtf8(zip_strerror(archive.get())));
    const zip_int64_t index = zip_file_add(archive.get(), kDocumentName, file, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive owns the source only after a successful add. Freeing it on the success path
        // as well would release it twice.
        zip_source_free(file);
        return fail(QString::fromUtf8(zip_strerror(archive.get())));
    }
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    // Fixed member time, so the same tests give the same bytes.
    zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index),
                       static_cast<time_t>(tests.empty() ? 0 : tests.front().test->timeDateUnix),
                       0);
    // Compression and writing happen here, so errors from them surface at this point. After a
    // failure the archive is still open and the unique_ptr discards it.
    if (zip_close(archive.get()) != 0)
        return fail(QString::fromUtf8(zip_strerror(archive.get())));
    // A successful zip_close has freed the archive; without the release the deleter would discard
    // it a second time.
    archive.release();

    QByteArray bytes;
    zip_stat_t stat;
    // The buffer now holds the finished archive. Its size is needed to make room for the bytes,
    // and a source must be opened before it can be read.
    if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0)
        return fail(QStringLiteral("cannot read the archive back"));
    bytes.resize(static_cast<qsizetype>(stat.size));
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    // Catches a short read and also the -1 that reports an error.
    if (read != static_cast<zip_int64_t>(stat.size))
        return fail(QStringLiteral("cannot read the archive back"));
    zip_error_fini(&zipError);
    return bytes;
}

} // namespace Quenrix

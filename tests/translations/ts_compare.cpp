// SPDX-License-Identifier: MIT
// ts_compare COMMITTED FRESH: compares the messages (context and source text) of the committed
// catalogue with those lupdate finds in the sources now. Names every text the sources have and
// the catalogue lacks, and every one the catalogue keeps that no source has any longer; exit 1
// when there is either, 2 when a file cannot be read.

#include <QFile>
#include <QXmlStreamReader>

#include <cstdio>
#include <optional>
#include <set>
#include <utility>

namespace {

using Message = std::pair<QString, QString>;  // context, source

std::optional<std::set<Message>> ReadMessages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::set<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    bool gone = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"context") {
                context.clear();
            } else if (xml.name() == u"name") {
                context = xml.readElementText();
            } else if (xml.name() == u"message") {
                source.clear();
                gone = false;
            } else if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                // Kept for the translators' sake, but no longer in any source.
                const auto type = xml.attributes().value(QLatin1String("type"));
                gone = type == u"vanished" || type == u"obsolete";
            }
        } else if (xml.isEndElement() && xml.name() == u"message" && !gone) {
            messages.insert({context, source});
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return messages;
}

void Say(const char* what, const Message& message)
{
    std::printf("%s: %s \"%s\"\n", what, qPrintable(message.first), qPrintable(message.second));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ts_compare COMMITTED.ts FRESH.ts\n");
        return 2;
    }
    const auto committed = ReadMessages(QString::fromLocal8Bit(argv[1]));
    const auto fresh = ReadMessages(QString::fromLocal8Bit(argv[2]));
    if (!committed || !fresh) {
        std::fprintf(stderr, "ts_compare: cannot read %s\n", committed ? argv[2] : argv[1]);
        return 2;
    }
    int differences = 0;
    for (const Message& message : *fresh)
        if (!committed->count(message)) {
            Say("missing from the catalogue", message);
            ++differences;
        }
    for (const Message& message : *committed)
        if (!fresh->count(message)) {
            Say("in no source any longer", message);
            ++differences;
        }
    if (differences)
        std::printf("%d texts differ from %s; build the target update_translations.\n",
                    differences, argv[1]);
    return differences ? 1 : 0;
}

// The table of awkward texts that the window, the page and pramik-plot must treat alike, read
// from awkward_texts.json, which the page's test reads too: one table for the three front ends.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace pramik::testing {

struct AwkwardText {
  QString name;
  QString a, b;
  // "drawn", "invalid" (the information box) or "fault" (the fault box).
  QString outcome;
  QString message;
  // False where a command line cannot carry the text (a NUL).
  bool commandLine = true;
};

inline QString JoinedText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  QString text;
  for (const QJsonValue& piece : value.toArray()) {
    text += piece.toArray().at(0).toString().repeated(piece.toArray().at(1).toInt());
  }
  return text;
}

inline std::vector<AwkwardText> AwkwardTexts() {
  QFile file(QStringLiteral(PRAMIK_AWKWARD_TEXTS));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", PRAMIK_AWKWARD_TEXTS);
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (document.isNull()) qFatal("%s: %s", PRAMIK_AWKWARD_TEXTS, qPrintable(error.errorString()));
  std::vector<AwkwardText> texts;
  for (const QJsonValue& entry : document.object().value(QStringLiteral("cases")).toArray()) {
    const QJsonObject fields = entry.toObject();
    texts.push_back(AwkwardText{fields.value(QStringLiteral("name")).toString(),
                                JoinedText(fields.value(QStringLiteral("a"))),
                                JoinedText(fields.value(QStringLiteral("b"))),
                                fields.value(QStringLiteral("outcome")).toString(),
                                fields.value(QStringLiteral("message")).toString(),
                                fields.value(QStringLiteral("commandLine")).toBool(true)});
  }
  return texts;
}

}  // namespace pramik::testing

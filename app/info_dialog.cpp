/*
 * Collects the version dialog's lines. programLines reports the store's stock and bar counts, load
 * times, the compiler and, when stocks are present, the date ranges. systemLines reports Qt,
 * glibc, processor count, kernel, page size and the resident memory read from /proc. The dialog
 * shows each list as labels in a titled group.
 */
#include "app/info_dialog.h"

#include <gnu/libc-version.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <thread>

namespace candora::app {
namespace {

QString ymd(StoreTime t) {
  const CivilDate d = breakDown(t);
  // Written as year/month/day without zero padding.
  return QString::asprintf("%i/%i/%i", d.year, d.month, d.day);
}

// VmRSS of /proc/self/status in kB, -1 when it cannot be read.
long workingSetKb() {
  FILE* fp = std::fopen("/proc/self/status", "r");
  if (!fp) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, fp))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
  std::fclose(fp);
  return kb;
}

QGroupBox* group(const QString& title, const QStringList& lines, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(box);
  for (const QString& line : lines) l->addWidget(new QLabel(line, box));
  return box;
}

}  // namespace

QStringList programLines(const Session& s) {
  const PriceStore& st = s.store;
  // Loaded here means at least one stock, not the session's loaded flag.
  const bool loaded = st.stockCount > 0;
  // Widening to long long before multiplying keeps large day counts from overflowing int; 7 days
  // give 7 × 27500 / 7 + 1 = 27501.
  const long long capacity = loaded ? static_cast<long long>(st.calendarDays) * 27500 / 7 + 1 : 0;
  QStringList lines;
  lines << QString::asprintf("銘柄数 %i/%i", st.stockCount, kFullMarketStocks)
        << QString::asprintf("株データ数 %lli/%lli", storeBarCount(&st), capacity)
        << QString::asprintf("インターネット %.3f秒", st.stats.internetSeconds)
        << QString::asprintf("ファイル %.3f秒", st.stats.fileSeconds)
        << QString::asprintf("移動平均 %.3f秒", st.stats.indicatorSeconds)
        << QString::asprintf("GCC %i.%i.%i C++%li", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__,
                             static_cast<long>(__cplusplus / 100 % 100));
  if (loaded) {
    lines << QStringLiteral("株日付範囲 ") + ymd(st.firstDate) + QStringLiteral("～") + ymd(st.lastDate)
          << QStringLiteral("連結決算 ") + ymd(s.statements.date);
  }
  return lines;
}

QStringList systemLines() {
  QStringList lines;
  lines << QStringLiteral("Qt %1 (実行時 %2)").arg(QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()))
        << QStringLiteral("glibc %1").arg(QString::fromLatin1(gnu_get_libc_version()))
        << QString::asprintf("プロセッサ個数 %u", std::thread::hardware_concurrency());
  utsname u{};
  // When uname fails, the kernel line is left out.
  if (uname(&u) == 0)
    lines << QStringLiteral("%1 %2").arg(QString::fromLatin1(u.sysname), QString::fromLatin1(u.release));
  // The page size comes in bytes, so 4096 shows as 4kB.
  lines << QString::asprintf("ページサイズ %ldkB", sysconf(_SC_PAGESIZE) / 1024);
  const long rss = workingSetKb();
  // -1 from workingSetKb shows the not-found message instead of a number.
  lines << (rss >= 0 ? QString::asprintf("ワーキングセット %ldkB", rss)
                     : QStringLiteral("ワーキングセット /proc/self/statusがみつかりません"));
  return lines;
}

InfoDialog::InfoDialog(const Session& s, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("INFO_DLG"));
  setWindowTitle(QStringLiteral("バージョン情報"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group(QStringLiteral("本ソフト"), programLines(s), this));
  layout->addWidget(group(QStringLiteral("システム"), systemLines(), this));
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(ok);
}

}  // namespace candora::app

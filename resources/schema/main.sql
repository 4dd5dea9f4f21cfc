-- main.mdb: Orders, their stages, inspections and the warehouse.
-- Columns stand in the order the program relies on; no keys (rows are
-- identified by rowid). Declared types: TEXT, MEMO, SMALLINT, INTEGER, DOUBLE,
-- DATETIME, BOOLEAN.

-- 55 columns; the summary reads some of them by position: keep the order.
-- 代收货款金额 takes "" for orders without cash on delivery (reads as 0).
CREATE TABLE "业务单" (
    "业务单号" TEXT,
    "发货方式" TEXT,
    "实际发货单位" TEXT,
    "发货类型" TEXT,
    "结算方式" TEXT,
    "货物名称" TEXT,
    "原包装" TEXT,
    "预计件数" INTEGER,
    "实际件数" INTEGER,
    "预计重量" INTEGER,
    "实际重量" INTEGER,
    "预计体积" INTEGER,
    "实际体积" INTEGER,
    "计泡否" TEXT,
    "计泡重量" INTEGER,
    "希望到达时间" DATETIME,
    "重要提示" TEXT,
    "到达地" TEXT,
    "委托人姓名" TEXT,
    "委托单位" TEXT,
    "委托地址" TEXT,
    "委托电话" TEXT,
    "委托手机" TEXT,
    "收货人姓名" TEXT,
    "收货单位" TEXT,
    "收货地址" TEXT,
    "收货电话" TEXT,
    "收货手机" TEXT,
    "代收货款否" TEXT,
    "代收货款金额" INTEGER,
    "保险否" TEXT,
    "保险率" INTEGER,
    "保险费" INTEGER,
    "货物声明价值" TEXT,
    "合作公司费用" INTEGER,
    "中转否" TEXT,
    "中转单位" TEXT,
    "中转费" INTEGER,
    "派送否" TEXT,
    "派送单位" TEXT,
    "派送费" INTEGER,
    "运费" INTEGER,
    "实收费用" INTEGER,
    "开票人" TEXT,
    "开票时间" DATETIME,
    "货物到达时间" DATETIME,
    "回单否" TEXT,
    "回单数" TEXT,
    "签收人" TEXT,
    "签收时间" DATETIME,
    "结款否" TEXT,
    "结款时间" DATETIME,
    "结款金额" INTEGER,
    "签收录入人" TEXT,
    "签收录入时间" DATETIME
);
CREATE INDEX "ix_业务单_业务单号" ON "业务单" ("业务单号");
CREATE INDEX "ix_业务单_开票时间" ON "业务单" ("开票时间");
CREATE INDEX "ix_业务单_签收时间" ON "业务单" ("签收时间");

-- Stages hold "是" once reached; a stage nobody has set reads "否".
CREATE TABLE "业务状态" (
    "业务单号" TEXT,
    "已受理" TEXT DEFAULT '否',
    "已入库" TEXT DEFAULT '否',
    "已出库" TEXT DEFAULT '否',
    "已物流" TEXT DEFAULT '否',
    "已中转" TEXT DEFAULT '否',
    "已到港" TEXT DEFAULT '否',
    "已派送" TEXT DEFAULT '否',
    "已签收" TEXT DEFAULT '否',
    "已结款" TEXT DEFAULT '否'
);
CREATE INDEX "ix_业务状态_业务单号" ON "业务状态" ("业务单号");

-- A new inspection starts "否" in 已入库 and 已出库.
CREATE TABLE "检货及仓库" (
    "检货号" TEXT,
    "检货员" TEXT,
    "检货时间" DATETIME,
    "货物名称" TEXT,
    "实际件数" INTEGER,
    "实际重量" INTEGER,
    "实际体积" INTEGER,
    "计抛否" TEXT,
    "计抛重量" INTEGER,
    "业务单号" TEXT,
    "已入库" TEXT DEFAULT '否',
    "已出库" TEXT DEFAULT '否',
    "实发件数" INTEGER,
    "截留件数" INTEGER
);
CREATE INDEX "ix_检货及仓库_检货号" ON "检货及仓库" ("检货号");
CREATE INDEX "ix_检货及仓库_业务单号" ON "检货及仓库" ("业务单号");

-- The first nine columns of 检货及仓库; rows in insertion order form the queue.
CREATE TABLE "检货临时库" (
    "检货号" TEXT,
    "检货员" TEXT,
    "检货时间" DATETIME,
    "货物名称" TEXT,
    "实际件数" INTEGER,
    "实际重量" INTEGER,
    "实际体积" INTEGER,
    "计抛否" TEXT,
    "计抛重量" INTEGER
);
CREATE INDEX "ix_检货临时库_检货号" ON "检货临时库" ("检货号");

CREATE TABLE "出库临时表" (
    "业务单号" TEXT,
    "货物名称" TEXT,
    "件数" INTEGER,
    "截留件数" INTEGER,
    "重量" INTEGER,
    "体积" INTEGER
);
CREATE INDEX "ix_出库临时表_业务单号" ON "出库临时表" ("业务单号");

-- sc.mdb: Marketing staff, customer visits and sales commissions.
-- Columns stand in the order the program relies on; no keys (rows are
-- identified by rowid). Declared types: TEXT, MEMO, SMALLINT, INTEGER, DOUBLE,
-- DATETIME, BOOLEAN.

CREATE TABLE "市场人员" (
    "姓名" TEXT,
    "性别" TEXT,
    "出生日期" DATETIME,
    "学历" TEXT,
    "营销经历" TEXT,
    "物流行业经验" TEXT
);
CREATE INDEX "ix_市场人员_姓名" ON "市场人员" ("姓名");

-- The summary reads positions 11 to 14: keep the order.
CREATE TABLE "客户拜访记录" (
    "客户名称" TEXT,
    "客户地址" TEXT,
    "联系人" TEXT,
    "联系电话" TEXT,
    "货物名称" TEXT,
    "货物价值类别" TEXT,
    "拜访人员" TEXT,
    "预约否" BOOLEAN,
    "预约时间" DATETIME,
    "到访时间" DATETIME,
    "结束时间" DATETIME,
    "车费开支" INTEGER,
    "礼品开支" INTEGER,
    "宴请开支" INTEGER,
    "拜访效果" TEXT
);
CREATE INDEX "ix_客户拜访记录_客户名称" ON "客户拜访记录" ("客户名称");
CREATE INDEX "ix_客户拜访记录_到访时间" ON "客户拜访记录" ("到访时间");

-- The summary reads 姓名 (1) and 运费金额 (5) by position; 编号 is a record
-- number filled in on insert.
CREATE TABLE "业绩提成" (
    "编号" INTEGER,
    "姓名" TEXT,
    "客户名称" TEXT,
    "发货日期" DATETIME,
    "业务单号" TEXT,
    "运费金额" INTEGER,
    "已提成月数" INTEGER,
    "提成比例" INTEGER,
    "提成金额" INTEGER,
    "提成截止日期" DATETIME
);
CREATE INDEX "ix_业绩提成_姓名" ON "业绩提成" ("姓名");
CREATE INDEX "ix_业绩提成_发货日期" ON "业绩提成" ("发货日期");
CREATE TRIGGER "tr_业绩提成_编号" AFTER INSERT ON "业绩提成"
WHEN NEW."编号" IS NULL
BEGIN
    UPDATE "业绩提成" SET "编号" = NEW.rowid WHERE rowid = NEW.rowid;
END;

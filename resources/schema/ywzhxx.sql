-- ywzhxx.mdb: Customers, shipping lists, goods from other cities, inspection anomalies,
-- partner companies, agents and complaints.
-- Columns stand in the order the program relies on; no keys (rows are
-- identified by rowid). Declared types: TEXT, MEMO, SMALLINT, INTEGER, DOUBLE,
-- DATETIME, BOOLEAN.

-- The customer export writes these eleven columns by position.
CREATE TABLE "客户信息" (
    "单位名称" TEXT,
    "联系人" TEXT,
    "地址" TEXT,
    "座机号" TEXT,
    "手机号" TEXT,
    "小灵通号" TEXT,
    "主要货物种类" TEXT,
    "发货目的地" TEXT,
    "货物特点" TEXT,
    "累计发货次数" SMALLINT,
    "最后发货日期" DATETIME
);
CREATE INDEX "ix_客户信息_单位名称" ON "客户信息" ("单位名称");

CREATE TABLE "发货清单" (
    "发货清单号" TEXT,
    "司机姓名" TEXT,
    "司机运费" INTEGER,
    "车牌号" TEXT,
    "制单日期" DATETIME,
    "实发件数" INTEGER,
    "截留件数" INTEGER,
    "重量" INTEGER,
    "体积" INTEGER,
    "表格文件路径" TEXT,
    "业务单号" TEXT
);
CREATE INDEX "ix_发货清单_发货清单号" ON "发货清单" ("发货清单号");
CREATE INDEX "ix_发货清单_制单日期" ON "发货清单" ("制单日期");

-- 已提货 starts "否"; only the change mode writes it.
CREATE TABLE "外地入埠货物" (
    "品名" TEXT,
    "始发地" TEXT,
    "到达日期" DATETIME,
    "入库人" TEXT,
    "提货方式" TEXT,
    "原包装" TEXT,
    "件数" INTEGER,
    "重量" INTEGER,
    "体积" INTEGER,
    "提货人姓名" TEXT,
    "提货人电话" TEXT,
    "提货人单位" TEXT,
    "提货人地址" TEXT,
    "提货日期" DATETIME,
    "出库人" TEXT,
    "已提货" TEXT DEFAULT '否'
);
CREATE INDEX "ix_外地入埠货物_到达日期" ON "外地入埠货物" ("到达日期");

-- Exactly these six columns: the export writes them by position.
CREATE TABLE "检货异常情况" (
    "检货号" TEXT,
    "操作员" TEXT,
    "记录时间" DATETIME,
    "异常情况类型" TEXT,
    "异常情况描述" MEMO,
    "处理结果" MEMO
);
CREATE INDEX "ix_检货异常情况_检货号" ON "检货异常情况" ("检货号");
CREATE INDEX "ix_检货异常情况_记录时间" ON "检货异常情况" ("记录时间");

CREATE TABLE "外部合作公司" (
    "公司名称" TEXT,
    "公司地址" TEXT,
    "优势线路" TEXT,
    "优势价格" TEXT,
    "受理联系人" TEXT,
    "受理电话" TEXT,
    "业务主管" TEXT,
    "业务主管手机" TEXT,
    "总经理" TEXT,
    "总经理电话" TEXT,
    "总经理手机" TEXT,
    "结款方式" TEXT,
    "累计合作次数" INTEGER,
    "最后合作日期" DATETIME
);
CREATE INDEX "ix_外部合作公司_公司名称" ON "外部合作公司" ("公司名称");

CREATE TABLE "代理机构记录" (
    "机构类型" TEXT,
    "机构名称" TEXT,
    "联系人" TEXT,
    "联系电话" TEXT,
    "到达地" TEXT,
    "代理价格" TEXT
);
CREATE INDEX "ix_代理机构记录_机构名称" ON "代理机构记录" ("机构名称");

CREATE TABLE "客户投诉" (
    "客户名称" TEXT,
    "投诉人" TEXT,
    "投诉时间" DATETIME,
    "联系电话" TEXT,
    "投诉类别" TEXT,
    "投诉态度" TEXT,
    "投诉内容" TEXT,
    "紧急程度" TEXT,
    "接待人" TEXT,
    "我方处理意见" TEXT,
    "对方处理意见" TEXT,
    "处理结果" TEXT,
    "客户满意程度" TEXT,
    "投诉次数" INTEGER,
    "最后投诉日期" DATETIME
);
CREATE INDEX "ix_客户投诉_客户名称" ON "客户投诉" ("客户名称");

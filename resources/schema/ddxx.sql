-- ddxx.mdb: Fleet: vehicles, drivers, dispatches, maintenance and refuelling.
-- Columns stand in the order the program relies on; no keys (rows are
-- identified by rowid). Declared types: TEXT, MEMO, SMALLINT, INTEGER, DOUBLE,
-- DATETIME, BOOLEAN.

CREATE TABLE "车辆信息" (
    "车型" TEXT,
    "车牌号" TEXT,
    "发动机号" TEXT,
    "底盘号" TEXT,
    "行驶证" TEXT,
    "营运证" TEXT,
    "座位数" TEXT,
    "车重" TEXT,
    "载重量" TEXT,
    "用途" TEXT,
    "产权" TEXT,
    "购入日期" DATETIME,
    "新旧程度" TEXT,
    "外部车辆联系人" TEXT,
    "年检记录" TEXT,
    "保险种类" TEXT,
    "行驶公里数" INTEGER,
    "月耗油量" INTEGER,
    "事故次数" INTEGER,
    "大修次数" INTEGER,
    "备注" TEXT
);
CREATE INDEX "ix_车辆信息_车牌号" ON "车辆信息" ("车牌号");

CREATE TABLE "司机信息" (
    "编号" TEXT,
    "姓名" TEXT,
    "出生日期" DATETIME,
    "籍贯" TEXT,
    "学历" TEXT,
    "身份证号" TEXT,
    "联系电话" TEXT,
    "驾照类型" TEXT,
    "从业资格证" TEXT,
    "驾龄" TEXT,
    "上次年审日期" DATETIME,
    "工作经历" TEXT,
    "婚姻状况" TEXT,
    "备注" TEXT
);
CREATE INDEX "ix_司机信息_姓名" ON "司机信息" ("姓名");

CREATE TABLE "调度记录" (
    "调度单号" TEXT,
    "车牌号" TEXT,
    "提货时间" DATETIME,
    "提货地址" TEXT,
    "司机姓名" TEXT,
    "司机电话" TEXT,
    "业务单号" TEXT,
    "行车路线" TEXT,
    "预计返回时间" DATETIME,
    "实际返回时间" DATETIME
);
CREATE INDEX "ix_调度记录_调度单号" ON "调度记录" ("调度单号");
CREATE INDEX "ix_调度记录_提货时间" ON "调度记录" ("提货时间");

CREATE TABLE "维修保养记录" (
    "车牌号" TEXT,
    "事件" TEXT,
    "原因" TEXT,
    "更换配件" TEXT,
    "补充说明" TEXT,
    "维修厂名称" TEXT,
    "维修厂地址" TEXT,
    "维修厂电话" TEXT,
    "应急修理电话" TEXT,
    "费用" INTEGER,
    "结款方式" TEXT,
    "经手人" TEXT,
    "审核人" TEXT,
    "日期" DATETIME
);
CREATE INDEX "ix_维修保养记录_车牌号" ON "维修保养记录" ("车牌号");
CREATE INDEX "ix_维修保养记录_日期" ON "维修保养记录" ("日期");

-- 加油量 and 合计费用 are real numbers.
CREATE TABLE "加油记录" (
    "车牌号" TEXT,
    "司机" TEXT,
    "日期" DATETIME,
    "加油站" TEXT,
    "加油类型" TEXT,
    "加油量" DOUBLE,
    "单价" DOUBLE,
    "合计费用" DOUBLE,
    "结款方式" TEXT,
    "核批人" TEXT
);
CREATE INDEX "ix_加油记录_车牌号" ON "加油记录" ("车牌号");
CREATE INDEX "ix_加油记录_日期" ON "加油记录" ("日期");

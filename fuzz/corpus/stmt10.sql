select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from norva_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie